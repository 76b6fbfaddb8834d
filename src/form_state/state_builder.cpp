#include "form_state/state_builder.h"

#include <QXmlStreamReader>
#include <algorithm>

#include "form_state/form_state.h"
#include "form_state/skin_files.h"
#include "form_state/skin_log.h"
#include "form_state/skin_values.h"
#include "form_state/state_kinds.h"

namespace {

using Maker = std::unique_ptr<StateControl> (*)(FormState*);

struct ControlTag {
  const char* tag;
  Maker make;
};

template <class Kind>
std::unique_ptr<StateControl> Make(FormState* form) {
  return std::make_unique<Kind>(form);
}

// Every element the toolkit knows, by tag.
const ControlTag kControlTags[] = {
    {"VerticalLayout",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateBox>(f, "VerticalLayoutUI");
     }},
    {"HorizontalLayout",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateBox>(f, "HorizontalLayoutUI");
     }},
    {"GroupBox",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateBox>(f, "GroupBoxUI");
     }},
    {"TabLayout", Make<StateTabs>},
    {"List", Make<StateList>},
    {"Label",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateLabel>(f, "LabelUI");
     }},
    {"Text",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateLabel>(f, "TextUI");
     }},
    {"Edit", Make<StateEdit>},
    {"Combo", Make<StateCombo>},
    {"Button",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateButton>(f, false);
     }},
    {"ImageButton",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateButton>(f, true);
     }},
    {"Option",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateOption>(f, StateOption::Look::Radio);
     }},
    {"TabOption",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateOption>(f, StateOption::Look::Tab);
     }},
    {"CheckBox",
     [](FormState* f) -> std::unique_ptr<StateControl> {
       return std::make_unique<StateOption>(f, StateOption::Look::CheckBox);
     }},
    {"RichEdit", Make<StateRichEdit>},
};

Maker FindMaker(QStringView tag) {
  for (const ControlTag& entry : kControlTags) {
    if (tag == QLatin1String(entry.tag)) return entry.make;
  }
  return nullptr;
}

std::string Utf8(QStringView text) {
  return text.toString().toStdString();
}

}  // namespace

class StateBuilder::Reader {
 public:
  Reader(StateBuilder& builder, const QByteArray& data, std::string fileName)
      : builder_(builder), form_(builder.form_), xml_(data), fileName_(std::move(fileName)) {}

  std::unique_ptr<StateControl> ReadDocument(Attributes* window) {
    std::unique_ptr<StateControl> root;
    while (!xml_.atEnd()) {
      if (xml_.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml_.name() == QLatin1String("Window")) {
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
          if (window) window->emplace_back(Utf8(a.name()), Utf8(a.value()));
        }
        root = ReadWindowChildren();
      } else {
        root = ReadElement();
      }
      break;
    }
    // Whatever follows the root must still be well-formed.
    while (!xml_.atEnd()) xml_.readNext();
    if (xml_.hasError()) {
      builder_.error_ = fileName_ + ":" + std::to_string(xml_.lineNumber()) + ":" +
                        std::to_string(xml_.columnNumber()) +
                        ": XML error: " + xml_.errorString().toStdString();
      if (root) Discard(std::move(root));
      // Too deep through several files is the skin's fault as a whole, not this file's alone.
      FormState::Nesting& nesting = form_.BuildNesting();
      if (tooDeep_ && nesting.error.empty()) nesting.error = builder_.error_;
      return nullptr;
    }
    if (!root) builder_.error_ = fileName_ + ": no control in the file";
    return root;
  }

 private:
  void Discard(std::unique_ptr<StateControl> control) {
    control->DetachSubtree();
    form_.Bury(std::move(control));
  }

  // At a start element: builds it (and its subtree); nullptr when skipped.
  std::unique_ptr<StateControl> ReadElement() {
    const QString tag = xml_.name().toString();
    const QXmlStreamAttributes attributes = xml_.attributes();
    if (Maker make = FindMaker(tag)) {
      // A file nested absurdly deep is refused instead of exhausting the stack; the depth
      // counts on through the files this one names.
      int& depth = form_.BuildNesting().depth;
      if (depth >= kMaxDepth) {
        xml_.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth));
        tooDeep_ = true;
        return nullptr;
      }
      std::unique_ptr<StateControl> control = make(&form_);
      ApplyAttributes(*control, attributes);
      ++depth;
      ReadChildren(*control);
      --depth;
      control->FinishBuild();
      return control;
    }
    xml_.skipCurrentElement();
    if (!builder_.withCallback_ || form_.Callback() == nullptr) {
      qCDebug(lcSkin, "%s:%lld: unknown tag <%s> skipped", fileName_.c_str(),
              static_cast<long long>(xml_.lineNumber()), qPrintable(tag));
      return nullptr;
    }
    Control* made = form_.Callback()->CreateControl(tag.toStdString(), form_);
    if (made == nullptr) return nullptr;
    if (!form_.Owns(made)) {
      qCWarning(lcSkin, "<%s>: the callback returned a control of another form", qPrintable(tag));
      return nullptr;
    }
    std::unique_ptr<StateControl> control = form_.Take(static_cast<StateControl*>(made));
    if (!control) return nullptr;
    ApplyAttributes(*control, attributes);
    return control;
  }

  void ApplyAttributes(StateControl& control, const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& a : attributes) {
      const std::string name = Utf8(a.name());
      const std::string value = Utf8(a.value());
      if (!ApplyStateAttribute(control, name, value)) {
        qCDebug(lcSkin, "%s:%lld: attribute %s=\"%s\" not applied", fileName_.c_str(),
                static_cast<long long>(xml_.lineNumber()), name.c_str(), value.c_str());
      }
    }
  }

  // The children of <Window>: one control is the root; several are stacked in a vertical
  // layout.
  std::unique_ptr<StateControl> ReadWindowChildren() {
    std::vector<std::unique_ptr<StateControl>> found;
    while (xml_.readNextStartElement()) {
      if (std::unique_ptr<StateControl> child = ReadElement()) found.push_back(std::move(child));
    }
    if (found.empty()) return nullptr;
    if (found.size() == 1) return std::move(found.front());
    auto box = std::make_unique<StateBox>(&form_, "VerticalLayoutUI");
    for (std::unique_ptr<StateControl>& child : found) box->AdoptChild(child);
    return box;
  }

  void ReadChildren(StateControl& control) {
    auto* combo = dynamic_cast<StateCombo*>(&control);
    auto* box = dynamic_cast<StateBox*>(&control);
    while (xml_.readNextStartElement()) {
      const QStringView tag = xml_.name();
      if (combo && tag == QLatin1String("item")) {
        ReadItem(*combo);
        continue;
      }
      const bool spacer = tag == QLatin1String("Stretch") || tag == QLatin1String("Space");
      if (box && spacer) {
        bool ok = false;
        int n = xml_.attributes().value(QLatin1String("size")).toInt(&ok);
        if (!ok || n < 0) n = tag == QLatin1String("Space") ? 8 : 1;
        box->AddSpace(tag == QLatin1String("Stretch"), n);
        xml_.skipCurrentElement();
        continue;
      }
      // Toolkit elements in the wrong place are skipped, never handed to the page callback.
      if (spacer || tag == QLatin1String("item") || tag == QLatin1String("Window")) {
        qCDebug(lcSkin, "%s:%lld: <%s> does not belong in %s", fileName_.c_str(),
                static_cast<long long>(xml_.lineNumber()), qPrintable(tag.toString()),
                control.ClassName().c_str());
        xml_.skipCurrentElement();
        continue;
      }
      std::unique_ptr<StateControl> child = ReadElement();
      if (child && !control.AdoptChild(child)) {
        qCDebug(lcSkin, "%s:%lld: <%s> cannot hold children", fileName_.c_str(),
                static_cast<long long>(xml_.lineNumber()), control.ClassName().c_str());
        Discard(std::move(child));
      }
    }
  }

  void ReadItem(StateCombo& combo) {
    const QXmlStreamAttributes attributes = xml_.attributes();
    QString text = attributes.hasAttribute(QLatin1String("text"))
                       ? attributes.value(QLatin1String("text")).toString()
                       : QString();
    const QString inner = xml_.readElementText(QXmlStreamReader::SkipChildElements);
    if (text.isEmpty()) text = inner.trimmed();
    combo.AddItem(text.toStdString());
    if (skin::ParseBool(Utf8(attributes.value(QLatin1String("selected")))).value_or(false)) {
      combo.ApplyOwnAttribute("selected", std::to_string(combo.ItemCount() - 1));
    }
  }

  static constexpr int kMaxDepth = 200;

  StateBuilder& builder_;
  FormState& form_;
  bool tooDeep_ = false;
  QXmlStreamReader xml_;
  std::string fileName_;
};

StateBuilder::StateBuilder(FormState& form, bool withCallback)
    : form_(form), withCallback_(withCallback) {}

namespace {

// More files than any skin builds at once (the real one: its pages and a few dozen list rows);
// bounds the work of lists whose rows hold lists.
constexpr int kMaxFilesPerBuild = 1000;
// Files opened within one another (the real skin: a page holding the sensor list's rows, 3).
constexpr size_t kMaxFileNesting = 32;

std::string Chain(const std::vector<std::string>& files, const std::string& last) {
  std::string chain;
  for (const std::string& file : files) chain += file + " -> ";
  return chain + last;
}

// Counts a file being built, so that notifications wait until it is whole.
class BuildScope {
 public:
  explicit BuildScope(FormState& form) : building_(form.Building()) { ++building_; }
  ~BuildScope() { --building_; }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  int& building_;
};

}  // namespace

std::unique_ptr<StateControl> StateBuilder::Build(const std::string& fileName, Attributes* window) {
  error_.clear();
  FormState::Nesting& nesting = form_.BuildNesting();
  const bool outermost = nesting.files.empty();
  if (outermost) {
    nesting.error.clear();
    nesting.filesBuilt = 0;
  }
  std::unique_ptr<StateControl> root;
  if (std::find(nesting.files.begin(), nesting.files.end(), fileName) != nesting.files.end()) {
    error_ =
        fileName + ": the skin files include each other (" + Chain(nesting.files, fileName) + ")";
  } else if (nesting.files.size() >= kMaxFileNesting) {
    error_ = fileName + ": skin files nested more than " + std::to_string(kMaxFileNesting) +
             " deep (" + Chain(nesting.files, fileName) + ")";
  } else if (++nesting.filesBuilt > kMaxFilesPerBuild) {
    error_ = fileName + ": more than " + std::to_string(kMaxFilesPerBuild) +
             " skin files built for one file";
  } else {
    QByteArray data;
    if (skin::ReadSkinFile(form_.SkinDir(), fileName, &data, &error_)) {
      BuildScope building(form_);
      nesting.files.push_back(fileName);
      Reader reader(*this, data, fileName);
      root = reader.ReadDocument(window);
      nesting.files.pop_back();
    }
    if (!root) return nullptr;
  }
  // A refused nested file (a cycle, too many files) fails the outermost build as a whole: the
  // skin is broken, and the file named says where.
  if (!error_.empty() && nesting.error.empty()) nesting.error = error_;
  if (outermost && !nesting.error.empty()) {
    if (root) {
      root->DetachSubtree();
      form_.Bury(std::move(root));
    }
    error_ = nesting.error;
    nesting.error.clear();
    return nullptr;
  }
  return root;
}
