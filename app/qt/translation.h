#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

// The window's words are written in English and translated into the languages it ships. The
// system's own texts (the versions, "NOT FOUND", the verdicts and the other messages) are never
// translated: they are what a help desk and the checker's other windows read.

// The translation for a language, or none: none is needed for English, so nothing is read for
// it, and a language without a translation keeps the English words.
std::unique_ptr<QTranslator> translationFor(const QLocale &locale);

// Puts the window's words into the system's language (from LC_ALL, LC_MESSAGES or LANG), where
// one is shipped, for the rest of the application's life.
void useTheSystemsLanguage();
