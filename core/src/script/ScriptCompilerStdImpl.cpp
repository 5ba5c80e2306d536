#include "ScriptCompilerStdImpl.h"

#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>

#include "AllowsKeyFrames.h"
#include "KeyFrame.h"
#include "PropertyText.h"
#include "SceneLock.h"
#include "ScriptErrorException.h"
#include "ScriptText.h"
#include "TarnFormat.h"
#include "TimeLine.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(ScriptCompilerStdImpl, StaticInstancePlugin, BasePlugin, ScriptCompiler,
                                    SharedObject, ScriptCompilerStdImpl, RedirectInterfaces, PropertyHolder);

namespace {

[[noreturn]] void ThrowScriptError(const char* message, int line)
{
    throw new ScriptErrorException(message, line);
}

}  // namespace

void ScriptCompilerStdImpl::Uninitialise()
{
    m_variables.SetSize(0);
    m_interpreters.SetSize(0);
    m_evaluators.SetSize(0);
}

void ScriptCompilerStdImpl::SetLoopGuard(int maxRepetitions, int maxMilliseconds)
{
    m_maxLoopRepetitions = maxRepetitions;
    m_maxLoopMilliseconds = maxMilliseconds;
}

void ScriptCompilerStdImpl::RedirectClass(const RTTIClass* cls)
{
    ScriptCompiler* self = this;
    if (cls->ImplementsInterface("ScriptLineInterpreter")) {
        Pointer<ScriptLineInterpreter> interpreter =
            static_cast<ScriptLineInterpreter*>(cls->CreateObject("ScriptLineInterpreter"));
        if (interpreter) {
            interpreter->SetScriptCompiler(self);
            m_interpreters.Add(interpreter);
        }
    }
    if (cls->ImplementsInterface("ExpressionEvaluator")) {
        Pointer<ExpressionEvaluator> evaluator =
            static_cast<ExpressionEvaluator*>(cls->CreateObject("ExpressionEvaluator"));
        if (evaluator) {
            evaluator->SetScriptCompiler(self);
            m_evaluators.Add(evaluator);
        }
    }
}

void ScriptCompilerStdImpl::Compile(const String& text, Array<String>& lines)
{
    const std::string source(text.c_str());
    lines.SetSize(0);
    auto lineText = [&source](size_t start, size_t end) {
        while (end > start && IsScriptBlank(source[end - 1])) --end;
        return String(source.substr(start, end - start).c_str());
    };
    size_t pos = 0;
    for (;;) {
        while (pos < source.size() && IsScriptBlank(source[pos])) ++pos;
        const size_t start = pos;
        while (pos < source.size() && source[pos] != '\r' && source[pos] != '\n') ++pos;
        const String line = lineText(start, pos);
        if (pos == source.size()) {
            // A final line break adds no empty line.
            if (!line.IsEmpty()) lines.Add(line);
            return;
        }
        lines.Add(line);
        // CR LF is one break; LF CR is two.
        if (source[pos] == '\r' && pos + 1 < source.size() && source[pos + 1] == '\n') ++pos;
        ++pos;
    }
}

bool ScriptCompilerStdImpl::EvaluateCondition(const String& condition, bool& result, int line)
{
    try {
        for (int i = 0; i < m_interpreters.GetSize(); ++i) {
            if (m_interpreters[i] && m_interpreters[i]->EvaluateCondition(condition, result)) return true;
        }
    } catch (ScriptErrorException* error) {
        PlaceOnLine(error, line);
    }
    return false;
}

bool ScriptCompilerStdImpl::ExecuteStatement(const String& line, int number)
{
    // A statement may change what the picking thread draws: a property, the frame.
    SceneGuard scene;
    try {
        for (int i = 0; i < m_interpreters.GetSize(); ++i) {
            if (m_interpreters[i] && m_interpreters[i]->ExecuteLine(line)) return true;
        }
    } catch (ScriptErrorException* error) {
        PlaceOnLine(error, number);
    }
    return false;
}

void ScriptCompilerStdImpl::PlaceOnLine(ScriptErrorException* error, int line)
{
    // An interpreter or evaluator does not know the line it works on and reports 0; errors of
    // scripts run meanwhile (a goto that runs exit-frame scripts) already carry their own line.
    if (error->GetLineNumber() != 0) throw error;
    const String message = error->GetMessage();
    delete error;
    ThrowScriptError(message, line);
}

ScriptVariable* ScriptCompilerStdImpl::FindVariable(const String& name)
{
    for (int i = 0; i < m_variables.GetSize(); ++i) {
        if (m_variables[i]->name.EqualsNoCase(name)) return m_variables[i];
    }
    return nullptr;
}

bool ScriptCompilerStdImpl::DeclareVariable(const char* text)
{
    std::string name;
    for (const char* p = text; *p; ++p) {
        if (!IsScriptBlank(*p)) name += *p;
    }
    if (name.empty()) return false;
    if (FindVariable(name.c_str())) return true;
    Pointer<ScriptVariable> variable = new ScriptVariable;
    variable->name = name.c_str();
    m_variables.Add(variable);
    return true;
}

void ScriptCompilerStdImpl::RunLoop(const String& condition, const Block& body, int endLine)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_maxLoopMilliseconds);
    const int whileLine = body.firstNumber - 1;
    bool holds = true;
    for (int repetitions = 1; holds; ++repetitions) {
        ExecuteBlock(body);
        if (!EvaluateCondition(condition, holds, endLine)) {
            ThrowScriptError("Unable to interpret condition for while statement.", endLine);
        }
        if (holds && (repetitions >= m_maxLoopRepetitions || Clock::now() >= deadline)) {
            const String message =
                m_maxLoopMilliseconds % 1000 == 0
                    ? Format("while loop stopped: its condition was still true after %d repetitions or %d seconds.",
                             m_maxLoopRepetitions, m_maxLoopMilliseconds / 1000)
                    : Format(
                          "while loop stopped: its condition was still true after %d repetitions or %d "
                          "milliseconds.",
                          m_maxLoopRepetitions, m_maxLoopMilliseconds);
            ThrowScriptError(message, whileLine);
        }
    }
}

std::vector<ScriptCompilerStdImpl::BlockShape> ScriptCompilerStdImpl::FindBlockShapes(const Array<String>& lines)
{
    // An "if" is closed by the "endif" that brings the count of open "if"s back to where it was,
    // and its "else" lines are those met while it is the innermost open "if"; "while" and
    // "endwhile" count apart, as the execution of a block counts only its own kind.
    std::vector<BlockShape> shapes(lines.GetSize());
    std::vector<int> ifs;
    std::vector<int> whiles;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const String& line = lines[i];
        if (line.c_str()[0] == '#') continue;
        if (StartsWithNoCase(line, "if ")) {
            ifs.push_back(i);
        } else if (StartsWithNoCase(line, "while ")) {
            whiles.push_back(i);
        } else if (line.EqualsNoCase("else")) {
            if (ifs.empty()) continue;
            BlockShape& shape = shapes[ifs.back()];
            if (shape.firstElse < 0) {
                shape.firstElse = i;
            } else if (shape.secondElse < 0) {
                shape.secondElse = i;
            }
        } else if (line.EqualsNoCase("endif")) {
            if (ifs.empty()) continue;
            shapes[ifs.back()].close = i;
            ifs.pop_back();
        } else if (line.EqualsNoCase("endwhile")) {
            if (whiles.empty()) continue;
            shapes[whiles.back()].close = i;
            whiles.pop_back();
        }
    }
    return shapes;
}

void ScriptCompilerStdImpl::Execute(Array<String>& lines, int firstNumber)
{
    const std::vector<BlockShape> shapes = FindBlockShapes(lines);
    ExecuteBlock(Block{&lines, &shapes, 0, lines.GetSize(), firstNumber, 0});
}

void ScriptCompilerStdImpl::ExecuteBlock(const Block& lines)
{
    // A block is run by running this again on its lines. Every level needs a line of its own
    // that opens it, so the depth is bounded by the length of the text; the bound below keeps a
    // script of generated text from running out of stack.
    if (lines.depth > kMaxBlockDepth) {
        ThrowScriptError(Format("Blocks nested more than %d deep.", kMaxBlockDepth), lines.firstNumber - 1);
    }
    const Array<String>& text = *lines.text;
    auto number = [&lines](int index) { return index - lines.begin + lines.firstNumber; };
    // The lines [begin, end) run as a block whose first line is numbered `first`.
    auto runBlock = [&](int begin, int end, int first) {
        ExecuteBlock(Block{lines.text, lines.shapes, begin, end, first, lines.depth + 1});
    };
    // A line of the shape found for the whole text, if it lies inside these lines.
    auto inside = [&lines](int index) { return index >= 0 && index < lines.end ? index : -1; };

    for (int i = lines.begin; i < lines.end; ++i) {
        const String& line = text[i];
        const int n = number(i);
        if (line.c_str()[0] == '#') continue;
        if (StartsWithNoCase(line, "if ")) {
            const String cond = line.c_str() + 3;
            bool holds = false;
            if (!EvaluateCondition(cond, holds, n)) {
                ThrowScriptError("Unable to interpret condition for if statement.", n);
            }
            const BlockShape& shape = (*lines.shapes)[i];
            // The lines to run after the "if", or after its "else" when the condition failed.
            int blockStart = i + 1;
            int blockLine = n;
            bool collect = holds;
            if (const int elseAt = inside(shape.firstElse); elseAt >= 0) {
                // The "if" branch runs when its "else" is reached, before the rest is looked at.
                if (collect) {
                    runBlock(blockStart, elseAt, blockLine + 1);
                    collect = false;
                } else {
                    collect = true;
                    blockStart = elseAt + 1;
                    blockLine = number(elseAt);
                }
            }
            // A second "else" would run the first branch's lines again with its own.
            if (const int again = inside(shape.secondElse); again >= 0) {
                ThrowScriptError("else statement after another else in the same if statement.", number(again));
            }
            const int close = inside(shape.close);
            if (close < 0) ThrowScriptError("endif expected!", blockLine);
            if (collect) runBlock(blockStart, close, blockLine + 1);
            i = close;
        } else if (StartsWithNoCase(line, "while ")) {
            const String cond = line.c_str() + 6;
            bool holds = false;
            if (!EvaluateCondition(cond, holds, n)) {
                ThrowScriptError("Unable to interpret condition for while statement.", n);
            }
            const int close = inside((*lines.shapes)[i].close);
            if (close < 0) ThrowScriptError("endwhile expected!", n);
            if (holds)
                RunLoop(cond, Block{lines.text, lines.shapes, i + 1, close, n + 1, lines.depth + 1}, number(close));
            i = close;
        } else if (line.EqualsNoCase("else")) {
            ThrowScriptError("else statement without a corresponding if statement.", n);
        } else if (line.EqualsNoCase("endif")) {
            ThrowScriptError("endif statement without a corresponding if statement.", n);
        } else if (line.EqualsNoCase("endwhile")) {
            ThrowScriptError("endwhile statement without a corresponding while statement.", n);
        } else if (line.IsEmpty()) {
            continue;
        } else if (StartsWithNoCase(line, "var ")) {
            if (!DeclareVariable(line.c_str() + 4)) ThrowScriptError("Invalid variable declaration.", n);
        } else if (!ExecuteStatement(line, n)) {
            ThrowScriptError("Unable to execute script command.", n);
        }
    }
}

bool ScriptCompilerStdImpl::EvaluateExpression(const String& expression, String& value)
{
    const String text = RemoveBlanksOutsideQuotes(expression);
    if (text.IsEmpty()) return false;
    if (IsScriptNumber(text)) {
        value = text;
        return true;
    }
    if (IsStringLiteral(text, &value)) return true;
    // A name is taken whole before any operator is looked for, so "Box.Rotate-X" stays a name.
    String propertyName;
    if (Pointer<PropertyHolder> holder = ResolveTarget(text, propertyName)) {
        return holder->GetPropertyValue(propertyName, value);
    }
    for (int i = 0; i < m_evaluators.GetSize(); ++i) {
        if (m_evaluators[i] && m_evaluators[i]->Evaluate(text, value)) return true;
    }
    return false;
}

Pointer<KeyFrame> ScriptCompilerStdImpl::NamedKeyFrame(Instance* instance, String& propertyName)
{
    constexpr int kPrefix = 8;  // "KeyFrame"
    if (!StartsWithNoCase(propertyName, "KeyFrame")) return nullptr;
    const char* digits = propertyName.c_str() + kPrefix;
    const char* dot = std::strchr(digits, '.');
    if (!dot || dot == digits) return nullptr;
    for (const char* c = digits; c < dot; ++c) {
        if (*c < '0' || *c > '9') return nullptr;
    }
    AllowsKeyFrames* keyFrames = InterfaceOf<AllowsKeyFrames>(instance);
    if (!keyFrames) return nullptr;
    const int number = ParseInteger(digits);
    Pointer<KeyFrame> keyFrame = keyFrames->GetKeyFrameAtOrAfter(number);
    if (!keyFrame || keyFrame->GetFrameNo() != number) return nullptr;
    propertyName = dot + 1;
    return keyFrame;
}

Pointer<PropertyHolder> ScriptCompilerStdImpl::ResolveTarget(const String& name, String& propertyName)
{
    const String text = RemoveBlanksOutsideQuotes(name);
    if (FindVariable(text)) {
        propertyName = text;
        return static_cast<PropertyHolder*>(this);
    }
    const char* dot = std::strchr(text.c_str(), '.');
    if (!dot) return nullptr;
    const String instanceName = TextRange(text, 0, static_cast<int>(dot - text.c_str()));
    propertyName = dot + 1;
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (!timeLine) return nullptr;
    Pointer<Instance> instance = timeLine->FindInstance(instanceName);
    if (!instance) return nullptr;
    Pointer<HasProperties> owner = instance.Get();
    if (Pointer<KeyFrame> keyFrame = NamedKeyFrame(instance, propertyName)) owner = keyFrame.Get();
    Array<Pointer<PropertyHolder>>& holders = owner->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) {
        String scratch;
        if (holders[i] && holders[i]->GetPropertyValue(propertyName, scratch)) return holders[i];
    }
    return nullptr;
}

int ScriptCompilerStdImpl::FirstNamingSuffix(const String& text, const std::vector<int>& starts)
{
    const int length = text.Length();
    // Variables by the length of their names: a suffix is compared only with names as long as it.
    std::unordered_multimap<int, const String*> variables;
    for (int i = 0; i < m_variables.GetSize(); ++i)
        variables.emplace(m_variables[i]->name.Length(), &m_variables[i]->name);
    // The first '.' at or after each start, found in one pass from the right.
    std::vector<int> dots(starts.size(), -1);
    int nextDot = -1;
    int scanned = length;
    for (size_t k = starts.size(); k-- > 0;) {
        while (scanned > starts[k]) {
            if (text.c_str()[--scanned] == '.') nextDot = scanned;
        }
        dots[k] = nextDot;
    }
    // Instance names by length, read the first time a suffix could be Instance.Property.
    std::unordered_multimap<int, String> instances;
    bool instancesRead = false;

    for (size_t k = 0; k < starts.size(); ++k) {
        const char* suffix = text.c_str() + starts[k];
        const auto sameLength = variables.equal_range(length - starts[k]);
        for (auto v = sameLength.first; v != sameLength.second; ++v) {
            if (EqualsNoCase(*v->second, suffix, length - starts[k])) return static_cast<int>(k);
        }
        if (dots[k] < 0) continue;
        if (!instancesRead) {
            instancesRead = true;
            if (Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName)) {
                Array<Pointer<Instance>>& all = timeLine->GetInstances(0, 0, -1);
                for (int i = 0; i < all.GetSize(); ++i) {
                    String name;
                    if (all[i] && all[i]->GetPropertyValue("InstanceName", name)) {
                        instances.emplace(name.Length(), name);
                    }
                }
            }
        }
        const auto named = instances.equal_range(dots[k] - starts[k]);
        for (auto i = named.first; i != named.second; ++i) {
            if (!EqualsNoCase(i->second, suffix, dots[k] - starts[k])) continue;
            // An instance of that name exists: only the whole lookup tells whether a holder
            // answers the property.
            String propertyName;
            if (ResolveTarget(suffix, propertyName)) return static_cast<int>(k);
            break;
        }
    }
    return -1;
}

bool ScriptCompilerStdImpl::GetPropertyValue(const String& name, String& value)
{
    ScriptVariable* variable = FindVariable(name);
    if (!variable) return false;
    value = variable->value;
    return true;
}

bool ScriptCompilerStdImpl::SetPropertyValue(const String& name, const String& value)
{
    ScriptVariable* variable = FindVariable(name);
    if (!variable) return false;
    variable->value = value;
    return true;
}
