#pragma once
// A report list whose column headers show their titles as tool tips while
// the titles are cut off (the column too narrow or partly scrolled out).

#include <QString>
#include <QTreeWidget>

#include <vector>

class QxToolTipListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit QxToolTipListCtrl(QWidget* parent = nullptr);
    // The tip of a column's header; empty while its title is shown whole.
    QString headerToolTip(int column) const;
    // Works out the tips again (after a header change or a scroll).
    void rebuildHeaderTips();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QString> tips;
};
