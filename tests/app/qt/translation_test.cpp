// The window in the person's language: its own words translated, the system's texts never.
#include "appdelegate.h"
#include "mainwindow.h"
#include "messages.h"
#include "statusline.h"
#include "translation.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks run from the lookup of a translator by locale up to the finished window. The first tests
// question the translator directly, without installing it; the window tests install it in the
// application, build a MainWindow over an AppDelegate that reads a sample folder, run the launch
// check and compare the German texts. The installed translator is state shared by the whole
// process, so each window test removes it again, after its window is gone.
struct Language {
    const char *locale;
    bool translated;
};

class Translation : public testing::TestWithParam<Language> {};

TEST_P(Translation, IsShippedForGermanAndNoneIsReadForEnglish)
{
    // Only the presence of a translator is compared: de_AT and de_CH must get one as de_DE does,
    // while fr_FR and C must get null just like the English locales.
    EXPECT_EQ(translationFor(QLocale(QString::fromLatin1(GetParam().locale))) != nullptr,
              GetParam().translated);
}

INSTANTIATE_TEST_SUITE_P(Locales, Translation,
                         testing::Values(Language{"de_DE", true}, Language{"de_AT", true},
                                         Language{"de_CH", true}, Language{"en_US", false},
                                         Language{"en_GB", false}, Language{"C", false},
                                         Language{"fr_FR", false}),
                         [](const testing::TestParamInfo<Language> &row) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a locale such as de_DE can serve unchanged.
                             return std::string(row.param.locale);
                         });

// No translation may hold a text of the system's own, in any of the window's contexts.
TEST(Translation, NeverTranslatesTheSystemsTexts)
{
    // QTranslator::translate returns an empty string when it has no entry for a context and text,
    // so emptiness below proves that the entry is absent.
    const auto translator = translationFor(QLocale(QLocale::German, QLocale::Germany));
    // An assertion that ends the test, because the loops below dereference the pointer.
    ASSERT_NE(translator, nullptr);
    for (const std::string_view text :
         {probes::not_found_message, probes::bad_agent_message, probes::unreadable_agent_message,
          probes::unreadable_virusscan_message, probes::up_to_date_message, probes::ready_message,
          probes::not_ready_message, probes::unsupported_message})
        for (const char *context : {"MainWindow", "VerdictIcon", "VersionMark", "StatusLine"})
            EXPECT_TRUE(translator->translate(context, std::string(text).c_str()).isEmpty())
                << context << ": " << text;
}

// The window as a German reader sees it, made after the translation is in place, as the
// application makes it.
class GermanWindow : public testing::TestWithParam<const char *> {
protected:
    GermanWindow()
        : translator_(translationFor(QLocale(QLocale::German, QLocale::Germany)))
    {
        // Must come before the window is built, so that texts looked up during its construction
        // are already German.
        QCoreApplication::installTranslator(translator_.get());
        window_ = std::make_unique<MainWindow>(delegate_);
        // Runs after the window exists, since the results are read back through the delegate's
        // fields, which nothing in this fixture sets itself.
        delegate_.applicationDidFinishLaunching(platform::Notification{});
    }
    ~GermanWindow() override
    {
        // The window goes first because removing a translator sends a language change to the
        // windows still open.
        window_.reset();
        QCoreApplication::removeTranslator(translator_.get());
    }

    // Searches all descendants of the window by object name and type, and gives null if none
    // matches. Despite the parameter's name, it also serves for QAction, which is no widget.
    template <typename Widget = QWidget> Widget *child(const char *name)
    {
        return window_->findChild<Widget *>(name);
    }

    std::string shown(const char *field) { return child<QLineEdit>(field)->text().toStdString(); }

    std::unique_ptr<QTranslator> translator_;
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already names
    // the sample folder here.
    AppDelegate delegate_{
        platform::FileManager(std::filesystem::path(SIERRA_EXAMPLES) / GetParam())};
    // Declared last because the window is built on the delegate; members are destroyed in reverse
    // order.
    std::unique_ptr<MainWindow> window_;
};

TEST_P(GermanWindow, TranslatesItsOwnWordsAndLeavesTheSystemsTexts)
{
    // The delegate's own strings are the reference, so no sample's results are written out here,
    // and a line edit that showed a translated result would differ.
    const std::string agent = delegate_.agent_version()->stringValue();
    const std::string virusscan = delegate_.av_version()->stringValue();
    const std::string verdict = delegate_.osx_version()->stringValue();

    EXPECT_EQ(shown("agent_version"), agent);
    EXPECT_EQ(shown("av_version"), virusscan);
    EXPECT_EQ(shown("osx_version"), verdict);
    EXPECT_EQ(child<QLabel>("agent_caption")->text().toStdString(),
              "McAfee-Agent (benötigt 5.0.4):");
    EXPECT_EQ(child<QPushButton>("check_button")->text().toStdString(), "Erneut prüfen");
    EXPECT_EQ(child<QLineEdit>("agent_version")->accessibleName().toStdString(), "Agent-Version");
    EXPECT_EQ(child<QAction>("copy_results_action")->text().toStdString(), "Ergebnisse &kopieren");
    // Mixes both kinds of text: a translated lead followed by the verdict exactly as the delegate
    // holds it.
    EXPECT_EQ(child<StatusLine>("status_line")->words().toStdString(),
              "Beim Start beurteilt: " + verdict);
    // The window's name is the product's, in every language.
    EXPECT_EQ(window_->windowTitle().toStdString(), "macOS Sierra Readiness");

    child<QAction>("copy_results_action")->trigger();
    // The copied text holds one result per line, a translated caption before an untranslated
    // value. At least three lines are required before indexing; further lines are accepted and not
    // examined.
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].toStdString(), "McAfee-Agent (benötigt 5.0.4): " + agent);
    EXPECT_EQ(lines[1].toStdString(), "VirusScan (benötigt 10.2.1): " + virusscan);
    EXPECT_EQ(lines[2].toStdString(), "Bereitschaft, beim Start beurteilt: " + verdict);
}

INSTANTIATE_TEST_SUITE_P(Samples, GermanWindow,
                         testing::Values("up-to-date", "ready", "old-agent", "missing-agent",
                                         "old-os", "damaged"),
                         [](const testing::TestParamInfo<const char *> &row) {
                             // Hyphens are not allowed in test names, so "up-to-date" becomes
                             // "uptodate". Samples that differ only in hyphens would collide.
                             std::string name;
                             for (const char letter : std::string(row.param))
                                 if (letter != '-')
                                     name += letter;
                             return name;
                         });

// A sample folder with the German words expected on each mark; "old-agent" fails the agent's
// requirement but meets VirusScan's, which shows that the marks are judged separately.
struct GermanMark {
    const char *sample;
    const char *agentMark;
    const char *virusscanMark;
};

class GermanMarks : public testing::TestWithParam<GermanMark> {};

TEST_P(GermanMarks, SayTheirWordsInGerman)
{
    // Declared before the delegate and the window, so it outlives both; the order of steps is that
    // of the GermanWindow fixture.
    const auto translator = translationFor(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication::installTranslator(translator.get());
    AppDelegate delegate{
        platform::FileManager(std::filesystem::path(SIERRA_EXAMPLES) / GetParam().sample)};
    auto window = std::make_unique<MainWindow>(delegate);
    delegate.applicationDidFinishLaunching(platform::Notification{});

    const auto *agent = window->findChild<QLabel *>("agent_mark");
    const auto *virusscan = window->findChild<QLabel *>("av_mark");
    EXPECT_EQ(agent->accessibleName().toStdString(), GetParam().agentMark);
    // The agent's mark must carry the same words as tooltip and accessible name; for VirusScan
    // only the accessible name is compared.
    EXPECT_EQ(agent->toolTip().toStdString(), GetParam().agentMark);
    EXPECT_EQ(virusscan->accessibleName().toStdString(), GetParam().virusscanMark);
    // The label pointers above dangle from here on. Failed expectations do not end the test, so
    // this cleanup still runs after a mismatch.
    window.reset();
    QCoreApplication::removeTranslator(translator.get());
}

INSTANTIATE_TEST_SUITE_P(
    Samples, GermanMarks,
    testing::Values(GermanMark{"up-to-date", "enthält 5.0.4", "enthält 10.2.1"},
                    GermanMark{"old-agent", "enthält 5.0.4 nicht", "enthält 10.2.1"},
                    GermanMark{"damaged", "konnte nicht gelesen werden",
                               "konnte nicht gelesen werden"}),
    [](const testing::TestParamInfo<GermanMark> &row) {
        std::string name;
        for (const char letter : std::string(row.param.sample))
            if (letter != '-')
                name += letter;
        return name;
    });

} // namespace
