// Text figures: measuring and rendering texts of 1, 100 and 1000 characters,
// Latin and Japanese, at three font sizes; glyph outlines as curves and as
// polylines per 1000 glyphs.
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Prepares one shape per run outside the timed loop, then measures, renders or outlines that same
// shape again and again. The text cycles through a fixed pattern, 45 characters of Latin or 19 of
// Japanese, so a given length yields the same string in every run. makeShape adds the font size.
// textArguments spans the grid for measuring and rendering, while the two outline benchmarks stay
// at 1000 characters and 48 pixels and vary just the script.
std::u16string makeText(int length, bool japanese) {
    const std::u16string latin = u"The quick brown fox jumps over the lazy dog. ";
    const std::u16string kana = u"いろはにほへとちりぬるを日本語の文字列";
    const std::u16string& pattern = japanese ? kana : latin;
    std::u16string text;
    for (int i = 0; i < length; ++i)
        text += pattern[static_cast<std::size_t>(i) % pattern.size()];
    return text;
}

QxTextShape makeShape(int length, bool japanese, int emPixels) {
    QxTextShape s;
    // The em size goes in negated: 48 pixels become a height of -48.
    s.font.height = -emPixels;
    s.text = makeText(length, japanese);
    return s;
}

// Arguments: characters, Japanese (0/1), em size in pixels.
void textArguments(benchmark::internal::Benchmark* b) {
    // 3 lengths x 2 scripts x 3 sizes give 18 runs per benchmark that applies this.
    for (int length : {1, 100, 1000})
        for (int japanese : {0, 1})
            for (int em : {12, 48, 192})
                b->Args({length, japanese, em});
}

void BM_MeasureText(benchmark::State& state) {
    const QxTextShape s = makeShape(static_cast<int>(state.range(0)), state.range(1) != 0,
                                    static_cast<int>(state.range(2)));
    for (auto _ : state) {
        double w = 0.0, h = 0.0;
        s.measureText(w, h);
        benchmark::DoNotOptimize(w + h);
    }
    // Counts characters, not texts, so the rates for lengths 1 and 1000 compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeasureText)->Apply(textArguments);

void BM_RenderTextBitmap(benchmark::State& state) {
    QxTextFigure figure;
    figure.setShape(new QxTextShape(makeShape(static_cast<int>(state.range(0)), state.range(1) != 0,
                                              static_cast<int>(state.range(2)))));
    for (auto _ : state)
        benchmark::DoNotOptimize(figure.renderTextBitmap());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderTextBitmap)->Apply(textArguments)->Unit(benchmark::kMillisecond);

void BM_OutlineCurves1000Glyphs(benchmark::State& state) {
    // Of the 1000 Latin characters 200 are spaces, while the Japanese text has none, which matters
    // when the two rates are compared.
    const QxTextShape s = makeShape(1000, state.range(0) != 0, 48);
    for (auto _ : state) {
        auto curves = s.makeOutlineCurves();
        benchmark::DoNotOptimize(curves.size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OutlineCurves1000Glyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OutlinePolylines1000Glyphs(benchmark::State& state) {
    const QxTextShape s = makeShape(1000, state.range(0) != 0, 48);
    for (auto _ : state) {
        auto lists = s.makeOutlinePolylines();
        benchmark::DoNotOptimize(lists.size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OutlinePolylines1000Glyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
