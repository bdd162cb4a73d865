/*
 * Keeps one tip text per header column and shows it when the mouse rests on that column's header.
 * Section resizes, a changed column count and horizontal scrolling rebuild the texts, while the
 * event filter only reads them. Entries are indexed by logical column, and an empty entry means
 * that no tip is shown.
 */
#include "app/QxToolTipListCtrl.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

QxToolTipListCtrl::QxToolTipListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* top = header();
    top->setStretchLastSection(false);
    // Help events for the sections arrive at the header's viewport, not at the header itself, so
    // the filter has to sit there.
    top->viewport()->installEventFilter(this);
    connect(top, &QHeaderView::sectionResized, this, [this] { rebuildHeaderTips(); });
    connect(top, &QHeaderView::sectionCountChanged, this, [this] { rebuildHeaderTips(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { rebuildHeaderTips(); });
}

QString QxToolTipListCtrl::headerToolTip(int column) const {
    if (column < 0 || column >= static_cast<int>(tips.size()))
        return {};
    return tips[static_cast<std::size_t>(column)];
}

void QxToolTipListCtrl::rebuildHeaderTips() {
    const QHeaderView* top = header();
    const QFontMetrics metrics(top->font());
    const int margin = top->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
    const int scroll = top->offset();
    const int visibleWidth = top->viewport()->width();
    tips.assign(static_cast<std::size_t>(top->count()), QString());
    int left = 0;
    for (int logical = 0; logical < top->count(); ++logical) {
        const int visual = top->visualIndex(logical);
        left = top->sectionPosition(logical);
        const int width = top->sectionSize(logical);
        if (visual < 0 || top->isSectionHidden(logical))
            continue;
        const QString title = headerItem()->text(logical);
        // Subtracting scroll turns header positions into viewport positions: with scroll 50, a
        // section at 40 starts at -10 and counts as cut. A title 90 wide with margin 4 needs 98,
        // so it is cut in a section of 95.
        const bool cut = left - scroll < 0 || left + width - scroll > visibleWidth ||
                         metrics.horizontalAdvance(title) + 2 * margin > width;
        if (cut)
            tips[static_cast<std::size_t>(logical)] = title;
    }
}

bool QxToolTipListCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header()->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Past the last section logicalIndexAt gives -1, for which headerToolTip returns an empty
        // text, so an open tip is hidden.
        const QString tip = headerToolTip(header()->logicalIndexAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, header());
        return true;
    }
    return QTreeWidget::eventFilter(watched, event);
}
