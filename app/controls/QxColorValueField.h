#pragma once

#include <QAbstractSpinBox>
#include <QString>

#include <optional>

// A numeric colour field with its up-down buttons: the text may hold any
// integer (the page clamps what it reads), while the buttons and the arrow
// keys step within 0..255.
class QxColorValueField : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit QxColorValueField(QWidget* parent = nullptr);

    // The text as an integer (out-of-range texts saturate); empty when the
    // text is not a number.
    std::optional<int> value() const;

    void setText(const QString& text);
    void setValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // Every change of the text, typed or set.
    void textChanged(const QString& text);

protected:
    StepEnabled stepEnabled() const override;
};
