// The table of subcommands against what reads it: the parser each command is given accepts
// exactly the options of its entry, and the bash and zsh completions the package installs offer
// exactly those, run in real shells against the programs of this build.
#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "cli/command_help.h"
#include "cli/command_line.h"
#include "cli/command_table.h"

namespace {

using Names = std::set<std::string>;

// Every option name any command knows, with a value where the option takes one.
std::map<std::string, bool> AllOptionNames() {
  std::map<std::string, bool> names{{"-h", false}, {"--help", false}};
  for (const Subcommand* entry : CommandTable()) {
    for (const OptionEntry& option : entry->options) {
      const bool value = !option.valueName.empty();
      names["--" + std::string(option.longName)] = value;
      if (!option.shortName.empty()) names["-" + std::string(option.shortName)] = value;
    }
  }
  return names;
}

// The names of AllOptionNames that the command's parser takes.
Names Accepted(const Subcommand& entry) {
  Names accepted;
  for (const auto& [name, takesValue] : AllOptionNames()) {
    QCommandLineParser parser;
    AddOptions(entry, parser);
    QStringList args{"dtu-config", QString::fromStdString(name)};
    if (takesValue) args << "x";
    if (parser.parse(args)) accepted.insert(name);
  }
  return accepted;
}

Names Lines(const std::string& text) {
  Names lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.insert(line);
  return lines;
}

QProcessEnvironment ShellEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", QString(DTU_BIN_DIR ":") + env.value("PATH"));
  env.insert("LC_ALL", "C.UTF-8");
  return env;
}

std::string Run(const QString& shell, const std::string& script) {
  QProcess process;
  process.setProcessEnvironment(ShellEnvironment());
  process.start(shell, {"-c", QString::fromStdString(script)});
  if (!process.waitForFinished(30000)) return "(the shell did not end)";
  return process.readAllStandardOutput().toStdString();
}

// What bash offers for the last word of `line`.
std::string BashOffers(const std::string& line) {
  return Run("bash", "source '" DTU_SOURCE_DIR
                     "/packaging/completion/dtu-config.bash'\n"
                     "COMP_LINE='" +
                         line +
                         "'\n"
                         "COMP_POINT=${#COMP_LINE}\n"
                         "read -ra COMP_WORDS <<<\"$COMP_LINE\"\n"
                         "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
                         "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                         "_dtu_config\n"
                         "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
}

// What zsh offers for the last word of `line`: the completion function runs with compadd,
// _files and _call_program standing in for the completion system's own (compadd prints what
// it is given; the filtering by the typed prefix is left to the caller).
std::string ZshOffers(const std::string& line) {
  return Run(
      "zsh",
      "TYPED='" + line +
          "'\n"
          "compadd() {\n"
          "  local arrays=0\n"
          "  while (( $# )); do\n"
          "    case $1 in\n"
          "      -a) arrays=1; shift ;;\n"
          "      -[MSJXPpsiIWFxrRDOAEV]) shift 2 ;;\n"
          "      --) shift; break ;;\n"
          "      -*) shift ;;\n"
          "      *) break ;;\n"
          "    esac\n"
          "  done\n"
          "  if (( arrays )); then local n; for n in \"$@\"; do print -rl -- \"${(@P)n}\"; done\n"
          "  else print -rl -- \"$@\"; fi\n"
          "}\n"
          "_files() { print -r -- '(files)' }\n"
          "_call_program() { shift; eval \"$*\" }\n"
          "words=(${(z)TYPED}); [[ $TYPED == *' ' ]] && words+=('')\n"
          "CURRENT=${#words}; PREFIX=${words[CURRENT]}\n"
          "complete_it() { source '" DTU_SOURCE_DIR
          "/packaging/completion/_dtu-config' }\n"
          "complete_it\n");
}

Names StartingWith(const Names& offered, const std::string& prefix) {
  Names kept;
  for (const std::string& name : offered)
    if (name.starts_with(prefix)) kept.insert(name);
  return kept;
}

}  // namespace

TEST(CommandTable, EachCompletionOffersExactlyTheOptionsTheParserAccepts) {
  for (const Subcommand* entry : CommandTable()) {
    const std::string name(entry->name);
    const Names accepted = Accepted(*entry);
    ASSERT_GE(accepted.size(), 3u) << name;
    const std::string line = "dtu-config " + name + " -";
    EXPECT_EQ(Lines(BashOffers(line)), accepted) << "bash: " << line;
    EXPECT_EQ(StartingWith(Lines(ZshOffers(line)), "-"), accepted) << "zsh: " << line;
  }
}

TEST(CommandTable, ValuesAndArgumentsAreCompletedByTheirKind) {
  struct Case {
    const char* line;
    const char* bash;  // the candidates, one a line, sorted
    const char* zsh;   // (before zsh's own filtering by the typed prefix)
  };
  const Case cases[] = {
      {"dtu-config new --model ", "3dio\n3dio-lora\n3dio-zigbee\n5dio\ngps\n",
       "3dio\n3dio-lora\n3dio-zigbee\n5dio\ngps\n"},
      {"dtu-config read --line 8E", "8E1\n", "7E1\n7O1\n8E1\n8N1\n8N2\n8O1\n"},
      {"dtu-config clock --time ", "now\n", "now\n"},
      {"dtu-config apply t.cfg --backup-dir /nonexistent/", "", "(files)\n"},
      // A switch takes no value: the next word is a file again.
      {"dtu-config show --json /nonexistent/", "", "(files)\n"},
      // new takes no arguments: nothing but options.
      {"dtu-config new ", "", ""},
      {"dtu-config diff port:/nonexistent/", "", "(files)\nport:\n"},
  };
  for (const Case& c : cases) {
    const Names bash = Lines(BashOffers(c.line));
    EXPECT_EQ(bash, Lines(c.bash)) << "bash: " << c.line;
    EXPECT_EQ(Lines(ZshOffers(c.line)), Lines(c.zsh)) << "zsh: " << c.line;
  }
}

TEST(CommandTable, EveryCommandsHelpComesFromItsEntry) {
  for (const Subcommand* entry : CommandTable()) {
    const std::string command = "dtu-config " + std::string(entry->name);
    const std::string help = CommandHelp(*entry, command);
    EXPECT_EQ(help.rfind("Usage: " + command + " ", 0), 0u) << help;
    for (const OptionEntry& option : entry->options)
      EXPECT_NE(help.find("--" + std::string(option.longName)), std::string::npos)
          << command << " --" << option.longName;
    EXPECT_NE(help.find("\nExit status:\n  0 "), std::string::npos) << help;
    // A line of the help fits a terminal of 80 columns.
    for (const std::string& line : Lines(help)) EXPECT_LE(line.size(), 80u) << line;
  }
}
