#include "figures/groups/QxJointFigureDialogs.h"

#include <utility>

namespace {
QxGroupPropertyDialog* groupDialog = nullptr;

QxMessageListHandler& messageListHandler() {
    static QxMessageListHandler handler;
    return handler;
}

QxSelectionRecordFactory& selectionRecordFactory() {
    static QxSelectionRecordFactory factory;
    return factory;
}
} // namespace

QxGroupPropertyDialog* getGroupPropertyDialog() {
    return groupDialog;
}

void setGroupPropertyDialog(QxGroupPropertyDialog* dialog) {
    groupDialog = dialog;
}

void setJointMessageListHandler(QxMessageListHandler handler) {
    messageListHandler() = std::move(handler);
}

const QxMessageListHandler& getJointMessageListHandler() {
    return messageListHandler();
}

void setJointSelectionRecordFactory(QxSelectionRecordFactory factory) {
    selectionRecordFactory() = std::move(factory);
}

const QxSelectionRecordFactory& getJointSelectionRecordFactory() {
    return selectionRecordFactory();
}
