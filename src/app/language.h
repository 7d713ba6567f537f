#pragma once
// The program's current language, for the whole process. Texts are English in the
// code and pass through Translate when shown. Safe to call from any thread (message
// boxes of background tasks translate their captions).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/language_table.h"

namespace nimbril {

// Module start: `LangName` from the settings, tables from Paths().LangFolder.
void InitLanguage();
// The same with an explicit table folder (ending with a backslash) and name.
void InitLanguage(const std::wstring& lang_folder, std::wstring_view lang_name);

// The translation of `text` (or of the entry `identifier`, when given) in the
// current table; `text` itself when there is none.
std::wstring Translate(std::wstring_view text, std::wstring_view section = kLanguageSection,
                       std::wstring_view identifier = {});

std::wstring CurrentLangName();
std::wstring LanguageFile();
// The language's own name ("LangName" when the table does not say).
std::wstring LanguageName();
bool IsSimplifiedChinese();

// Switches to the named table (empty means "Default"): stores `LangName`, flushes
// the settings, loads the table and tells every handler. Returns false, doing
// nothing, when the name is the current one.
bool SelectLanguage(std::wstring_view lang_name);

// Run on the thread that calls SelectLanguage after the switch, so that menus and
// open dialogs retranslate their captions.
using LanguageChangedHandler = std::function<void()>;
int AddLanguageChangedHandler(LanguageChangedHandler handler);
void RemoveLanguageChangedHandler(int handle);

// The names the options dialog offers: the "*.txt" files of the table folder in the
// order the file system lists them, without their extension.
std::vector<std::wstring> AvailableLanguages();
// Index of the current `LangName` in `names` (compared as file names are), or -1.
int IndexOfCurrentLanguage(const std::vector<std::wstring>& names);

}  // namespace nimbril
