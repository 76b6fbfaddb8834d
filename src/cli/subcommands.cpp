#include "cli/subcommands.h"

#include <QCoreApplication>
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
  // QtCore's file and text classes want an application object; the GUI creates its own
  // later, so one is made only for the time of the command. No command needs more: the form a
  // command loads a file onto is data, without widgets.
  std::unique_ptr<QCoreApplication> app;
  int appArgc = 1;
  if (QCoreApplication::instance() == nullptr)
    app = std::make_unique<QCoreApplication>(appArgc, argv);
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
