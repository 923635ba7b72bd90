#pragma once
// The main window's texts and rules that its tests read too.
#include <cstdint>
#include <string>

// The note shown when the preferences changed the language: the window's own texts follow at the
// next start. In the new language.
std::string LanguageAtNextStartText(uint8_t language);

// The developer menu's question before the master list is started afresh: what it removes.
std::string InitShellDBQuestion();
