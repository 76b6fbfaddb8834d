// The bash completion that the package installs, run in a real bash against the programs of
// this build: subcommands, each subcommand's options (taken from its --help), and values.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <string>

namespace {

// What completing the last word of `line` offers, one candidate per line. The line is as typed,
// quotes and backslashes included; COMP_WORDS splits it at blanks alone.
std::string Complete(const std::string& line) {
  const std::string script = "source '" DTU_SOURCE_DIR
                             "/packaging/completion/dtu-config.bash'\n"
                             "COMP_LINE=$TYPED_LINE\n"
                             "COMP_POINT=${#COMP_LINE}\n"
                             "read -ra COMP_WORDS <<<\"$COMP_LINE\"\n"
                             "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
                             "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                             "_dtu_config\n"
                             "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n";
  QProcess bash;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", QString(DTU_BIN_DIR ":") + env.value("PATH"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TYPED_LINE", QString::fromStdString(line));
  env.insert("LC_ALL", "C.UTF-8");
  bash.setProcessEnvironment(env);
  bash.start("bash", {"-c", QString::fromStdString(script)});
  if (!bash.waitForFinished(30000)) return "(bash did not end)";
  return bash.readAllStandardOutput().toStdString();
}

}  // namespace

TEST(Completion, OffersSubcommandsOptionsAndValues) {
  struct Case {
    const char* line;
    const char* offered;
  };
  const Case cases[] = {
      {"dtu-config ap", "apply\n"},
      {"dtu-config s", "set\nshow\nstatus\n"},
      {"dtu-config c", "clock\n"},
      {"dtu-config de", "devlog\n"},
      {"dtu-config re", "read\nrestore\n"},
      {"dtu-config restore --dry", "--dry-run\n"},
      {"dtu-config status --js", "--json\n"},
      {"dtu-config clock --ti", "--time\n"},
      {"dtu-config clock --time ", "now\n"},
      {"dtu-config n", "new\n"},
      {"dtu-config new --model ", "3dio\n3dio-lora\n3dio-zigbee\n5dio\ngps\n"},
      {"dtu-config new --model 5", "5dio\n"},
      {"dtu-config apply --per", "--per-device\n"},
      {"dtu-config --la", "--lang\n"},
      {"dtu-config --lang ", "en\nzh\n"},
      {"dtu-config apply --dry", "--dry-run\n"},
      {"dtu-config read --st", "--stay\n"},
      {"dtu-config show --js", "--json\n"},
      {"dtu-config read --line 8E", "8E1\n"},
      {"dtu-sim --model zr350v", "zr350v4\n"},
      {"dtu-sim --vers", "--version\n"},
      // NAME= of set's NAME=VALUE and of --set: labels and form captions in either language,
      // the letter case as typed or any, the blanks and quotes of a name as the shell quotes
      // them; nothing for a value.
      {"dtu-config set --port /dev/ttyUSB0 Main\\ se", "Main server=\n"},
      {"dtu-config set --port /dev/ttyUSB0 \"Server's P", "Server's Port=\n"},
      {"dtu-config set --port /dev/ttyUSB0 Server\\'s\\ P", "Server's Port=\n"},
      {"dtu-config set --file t.cfg 主服务", "主服务器=\n"},
      {"dtu-config apply t.cfg --set mobus", "Mobus address=\n"},
      {"dtu-config apply t.cfg --set 'centre 2", "Centre 2=\n"},
      {"dtu-config set --port /dev/ttyUSB0 Main\\ server=", "\n"},  // (none)
  };
  for (const Case& c : cases) EXPECT_EQ(Complete(c.line), c.offered) << c.line;
}
