// Qt's own German texts for the standard dialogs: loaded where they are
// installed, and English dialogs (and no failure) where they are not.
#include "testutil.h"
#include "window/qtgerman.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trellane;

namespace {

// The texts of a button box's Open, Save and Cancel buttons.
std::vector<std::string> buttontexts()
{
    QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    std::vector<std::string> out;
    for (auto b : {QDialogButtonBox::Open, QDialogButtonBox::Save, QDialogButtonBox::Cancel})
        out.push_back(box.button(b)->text().remove('&').toStdString());
    return out;
}

void unload()
{
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace

TEST(QtGerman, AbsentTranslationsLeaveTheDialogsEnglish)
{
    fixture::TempDir empty;
    EXPECT_FALSE(loadqtgerman(*qApp, QString::fromStdString(empty.folder())));
    EXPECT_EQ(buttontexts(), (std::vector<std::string>{"Open", "Save", "Cancel"}));
    unload();
}

TEST(QtGerman, InstalledTranslationsMakeTheDialogsGerman)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + "/qtbase_de.qm")) {
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    }
    ASSERT_TRUE(loadqtgerman(*qApp));
    EXPECT_EQ(buttontexts(), (std::vector<std::string>{"Öffnen", "Speichern", "Abbrechen"}));
    unload();
    EXPECT_EQ(buttontexts()[2], "Cancel") << "English again without them";
}
