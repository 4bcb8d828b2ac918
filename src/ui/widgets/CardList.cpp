#include "ui/widgets/CardList.h"

#include <QListView>
#include <QScrollBar>

namespace tolm::ui {

void setUpCardList(QListView& list, int scrollStep) {
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.setFrameShape(QFrame::NoFrame);
    list.setResizeMode(QListView::Adjust);
    list.verticalScrollBar()->setSingleStep(scrollStep);
    list.setAutoFillBackground(false);
    list.viewport()->setAutoFillBackground(false);
}

}  // namespace tolm::ui
