#pragma once
// A metaball attribute dialog test's document: the active document while the
// test runs, one blue material, and the figures the test adds, in order.

#include "figures/materials/QxMaterial.h"
#include "tests/figures/figure_test_support.h"
#include "tests/metaball/meta_kind_form_support.h" // rawFigures

#include <gtest/gtest.h>

#include <memory>
#include <vector>

template <class Figure> class MetaFigureDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QxMaterial::getActiveDocument();
        QxMaterial::setActiveDocument(&document_);
        material_.setDiffuse(0x0000ffu);
        document_.materials = {&material_};
    }
    void TearDown() override {
        figures_.clear();
        QxMaterial::setActiveDocument(previous_);
    }
    // A figure of the shape in the material, kept by the test.
    template <class Shape> Figure* addFigure(Shape* shape) {
        auto figure = std::make_unique<Figure>();
        figure->setShape(shape);
        figure->setMaterial(&material_);
        figures_.push_back(std::move(figure));
        return figures_.back().get();
    }
    std::vector<Figure*> all() const { return rawFigures(figures_); }

    CoreTestDocument document_;
    QxMaterial material_{u"first"};
    std::vector<std::unique_ptr<Figure>> figures_;

private:
    QxDocumentServices* previous_ = nullptr;
};
