/*
 * Builds the program's paths twice: first with language 0 only to find config.ini and read its
 * language value, then with that value to set the language file.
 */
#include "cli/cli_options.h"

#include <QCoreApplication>

#include "serial/port_error.h"
#include "texts/language.h"

ProgramPaths UseProgramLanguage() {
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString() + "/";
  const int language = ReadLanguageValue(MakeProgramPaths(programDir, 0).configPath);
  ProgramPaths paths = MakeProgramPaths(programDir, language);
  SetLanguageFile(paths.languagePath);
  SetPortErrorReporter({});
  return paths;
}
