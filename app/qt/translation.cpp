/*
 * Looks up a translation for a locale in the application's resources and installs it on the
 * running application object, which must exist first.
 */
#include "translation.h"

#include <QCoreApplication>

std::unique_ptr<QTranslator> translationFor(const QLocale &locale)
{
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("sierra-readiness"), QStringLiteral("_"),
                          QStringLiteral(":/i18n")))
        return nullptr;
    return translator;
}

void useTheSystemsLanguage()
{
    std::unique_ptr<QTranslator> translator = translationFor(QLocale::system());
    if (!translator)
        return;
    QCoreApplication::installTranslator(translator.get());
    // Installing takes no ownership, so the application becomes the parent that deletes the
    // translator.
    translator.release()->setParent(QCoreApplication::instance());
}
