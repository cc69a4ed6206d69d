// Qt's own German texts, for the standard dialogs of a German program.
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace trellane {

// Loads Qt's German translations (qtbase_de, from `folder`, by default Qt's
// translations folder) into app, so that the open, save and print dialogs and
// the buttons of the message boxes speak German. False when they are not
// installed: the dialogs then stay English and nothing else changes.
inline bool loadqtgerman(QCoreApplication& app, const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath))
{
    auto* t = new QTranslator(&app);
    if (!t->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_", folder)) {
        delete t;
        return false;
    }
    app.installTranslator(t);
    return true;
}

}  // namespace trellane
