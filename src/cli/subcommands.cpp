#include "cli/subcommands.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_driver.h"
#include "cli/command_help.h"
#include "cli/command_table.h"

namespace {

bool HasOption(int argc, char** argv, std::string_view option) {
  for (int i = 2; i < argc && !option.empty(); ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    if (arg == "--") return false;
    if (arg == option ||
        (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '='))
      return true;
  }
  return false;
}

// Installed while a command with a form runs: drops the font warnings (IsFontNoise) and hands
// every other message to the handler that was there before.
QtMessageHandler g_previousHandler = nullptr;

void QuietFontHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsFontNoise(type, context.category, message)) return;
  if (g_previousHandler != nullptr) g_previousHandler(type, context, message);
}

class QuietFontWarnings {
 public:
  QuietFontWarnings() { g_previousHandler = qInstallMessageHandler(QuietFontHandler); }
  ~QuietFontWarnings() {
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
  }
  QuietFontWarnings(const QuietFontWarnings&) = delete;
  QuietFontWarnings& operator=(const QuietFontWarnings&) = delete;
};

}  // namespace

bool IsFontNoise(QtMsgType type, const char* category, const QString& message) {
  if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg) return false;
  const std::string_view name = category != nullptr ? category : "";
  if (name == "qt.qpa.fonts" || name.rfind("qt.text.font", 0) == 0) return true;
  // The runtime folder only matters to a window on a desktop session, which a headless
  // command never opens.
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")) ||
      message.startsWith(QLatin1String("QStandardPaths: wrong permissions on runtime directory")) ||
      message.startsWith(QLatin1String("QStandardPaths: runtime directory")))
    return true;
  return message.trimmed().startsWith(QLatin1String("OpenType support missing for"));
}

std::optional<int> RunSubcommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return std::nullopt;
  const std::string_view name = argv[1];
  if (name == kCompleteCommand) {
    // What the shell completions read: the subcommands, or one command's options.
    if (argc < 3) {
      for (const Subcommand* entry : CommandTable()) out << entry->name << "\n";
    } else if (const Subcommand* entry = FindCommand(argv[2] != nullptr ? argv[2] : "")) {
      out << CompletionListing(*entry);
    } else {
      return kExitUsage;
    }
    return kExitOk;
  }
  const Subcommand* command = FindCommand(name);
  if (command == nullptr) return std::nullopt;
  const bool needsForm = command->needsForm || HasOption(argc, argv, command->formOption);
  // QtCore's file and text classes want an application object; the GUI creates its own
  // later, so one is made only for the time of the command.
  std::unique_ptr<QCoreApplication> app;
  std::optional<QuietFontWarnings> quiet;
  if (needsForm) quiet.emplace();
  int appArgc = 1;
  if (QCoreApplication::instance() == nullptr) {
    if (needsForm) {
      // Headless: the form is built but never shown.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      app = std::make_unique<QApplication>(appArgc, argv);
    } else {
      app = std::make_unique<QCoreApplication>(appArgc, argv);
    }
  }
  // Messages name the command as a user typed it: "dtu-config show".
  const QString program =
      argv[0] != nullptr ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
  QStringList args{(program.isEmpty() ? QStringLiteral("dtu-config") : program) + QLatin1Char(' ') +
                   QString::fromLatin1(name.data(), name.size())};
  std::vector<std::string> argBytes{args.first().toStdString()};
  for (int i = 2; i < argc; ++i) {
    args << QString::fromLocal8Bit(argv[i]);
    argBytes.emplace_back(argv[i] != nullptr ? argv[i] : "");
  }
  return RunCommand(*command, args, argBytes, out, err);
}

std::string SubcommandNames() {
  std::string names;
  for (const Subcommand* entry : CommandTable())
    names += (names.empty() ? "" : ", ") + std::string(entry->name);
  return names;
}

std::optional<int> RunSubcommand(int argc, char** argv) {
  return RunSubcommand(argc, argv, std::cout, std::cerr);
}
