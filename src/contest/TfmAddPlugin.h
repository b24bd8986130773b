#pragma once

#include "contest/ContestPluginHost.h"

#include <QDialog>
#include <QListWidget>

// The plug-in chooser: the contest plug-ins of the plug-in folder by name; a
// double click chooses one.
class TfmAddPlugin : public QDialog {
    Q_OBJECT
public:
    explicit TfmAddPlugin(const QString& pluginFolder, QWidget* parent = nullptr);

    QListWidget PluginsMemo;
    // The file name chosen; empty when none.
    QString ChosenFile() const { return chosen_; }
    bool NoPlugins() const { return plugins_.isEmpty(); }
    static QString NoPluginsText() {
        return QStringLiteral("H\u0435 \u043d\u0430\u0439\u0434\u0435\u043d\u043e "
                              "\u043f\u043e\u0434\u043a\u043b\u044e\u0447\u0430\u0435\u043c\u044b\u0445 "
                              "\u043c\u043e\u0434\u0443\u043b\u0435\u0439.");
    }

private:
    QList<ContestPluginListing> plugins_;
    QString chosen_;
};
