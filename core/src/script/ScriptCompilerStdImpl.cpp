#include "ScriptCompilerStdImpl.h"

#include <chrono>
#include <cstring>
#include <string>

#include "SceneLock.h"
#include "ScriptErrorException.h"
#include "ScriptText.h"
#include "TarnFormat.h"
#include "TimeLine.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(ScriptCompilerStdImpl, StaticInstancePlugin, BasePlugin, ScriptCompiler,
                                    SharedObject, ScriptCompilerStdImpl, RedirectInterfaces, PropertyHolder)

namespace {

[[noreturn]] void ThrowScriptError(const char* message, int line)
{
    throw new ScriptErrorException(message, line);
}

enum BlockKind { kNoBlock, kIfBlock, kWhileBlock };

}  // namespace

void ScriptCompilerStdImpl::Uninitialise()
{
    m_variables.SetSize(0);
    m_interpreters.SetSize(0);
    m_evaluators.SetSize(0);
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

bool ScriptCompilerStdImpl::EvaluateCondition(const String& condition, bool& result)
{
    for (int i = 0; i < m_interpreters.GetSize(); ++i) {
        if (m_interpreters[i] && m_interpreters[i]->EvaluateCondition(condition, result)) return true;
    }
    return false;
}

bool ScriptCompilerStdImpl::ExecuteStatement(const String& line)
{
    // A statement may change what the picking thread draws: a property, the frame.
    SceneGuard scene;
    for (int i = 0; i < m_interpreters.GetSize(); ++i) {
        if (m_interpreters[i] && m_interpreters[i]->ExecuteLine(line)) return true;
    }
    return false;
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

void ScriptCompilerStdImpl::RunLoop(const String& condition, Array<String>& body, int whileLine, int endLine)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kMaxLoopSeconds);
    bool holds = true;
    for (int repetitions = 1; holds; ++repetitions) {
        Execute(body, whileLine + 1);
        if (!EvaluateCondition(condition, holds)) {
            ThrowScriptError("Unable to interpret condition for while statement.", endLine);
        }
        if (holds && (repetitions >= kMaxLoopRepetitions || Clock::now() >= deadline)) {
            const String message =
                Format("while loop stopped: its condition was still true after %d repetitions or %d seconds.",
                       kMaxLoopRepetitions, kMaxLoopSeconds);
            ThrowScriptError(message, whileLine);
        }
    }
}

void ScriptCompilerStdImpl::Execute(Array<String>& lines, int firstNumber)
{
    int depth = 0;
    BlockKind kind = kNoBlock;
    String cond;
    Array<String> block;
    int blockLine = 0;
    bool condResult = false;
    bool collect = false;
    bool elseSeen = false;

    for (int i = 0; i < lines.GetSize(); ++i) {
        const String line = lines[i];
        const int n = i + firstNumber;
        const int depthBefore = depth;
        bool closesIfBranch = false;

        if (line.c_str()[0] == '#') {
            // A comment; collected below like any line, so a block's numbers stay right.
        } else if (StartsWithNoCase(line, "if ")) {
            if (depth == 0) {
                depth = 1;
                kind = kIfBlock;
                block.SetSize(0);
                cond = line.c_str() + 3;
                if (!EvaluateCondition(cond, condResult)) {
                    ThrowScriptError("Unable to interpret condition for if statement.", n);
                }
                blockLine = n;
                collect = condResult;
                elseSeen = false;
            } else if (kind == kIfBlock) {
                ++depth;
            }
        } else if (StartsWithNoCase(line, "while ")) {
            if (depth == 0) {
                depth = 1;
                kind = kWhileBlock;
                block.SetSize(0);
                cond = line.c_str() + 6;
                if (!EvaluateCondition(cond, condResult)) {
                    ThrowScriptError("Unable to interpret condition for while statement.", n);
                }
                blockLine = n;
                collect = true;  // the body is always collected; the condition decides at "endwhile"
            } else if (kind == kWhileBlock) {
                ++depth;
            }
        } else if (line.EqualsNoCase("else")) {
            if (depth == 0) ThrowScriptError("else statement without a corresponding if statement.", n);
            if (kind == kIfBlock && depth == 1) {
                // A second "else" would run the first branch's lines again with its own.
                if (elseSeen) ThrowScriptError("else statement after another else in the same if statement.", n);
                elseSeen = true;
                closesIfBranch = true;
                if (collect) {
                    collect = false;
                    Execute(block, blockLine + 1);
                } else {
                    collect = true;
                    blockLine = n;
                }
            }
        } else if (line.EqualsNoCase("endif")) {
            if (depth == 0) ThrowScriptError("endif statement without a corresponding if statement.", n);
            if (kind == kIfBlock && --depth == 0 && collect) {
                collect = false;
                Execute(block, blockLine + 1);
            }
        } else if (line.EqualsNoCase("endwhile")) {
            if (depth == 0) ThrowScriptError("endwhile statement without a corresponding while statement.", n);
            if (kind == kWhileBlock && --depth == 0) {
                collect = false;
                if (condResult) RunLoop(cond, block, blockLine, n);
            }
        } else if (depth == 0) {
            if (line.IsEmpty()) continue;
            if (StartsWithNoCase(line, "var ")) {
                if (!DeclareVariable(line.c_str() + 4)) ThrowScriptError("Invalid variable declaration.", n);
            } else if (!ExecuteStatement(line)) {
                ThrowScriptError("Unable to execute script command.", n);
            }
        }

        if (depthBefore > 0 && collect && !closesIfBranch) block.Add(line);
    }

    if (depth > 0) ThrowScriptError(kind == kIfBlock ? "endif expected!" : "endwhile expected!", blockLine);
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
    Array<Pointer<PropertyHolder>>& holders = instance->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) {
        String scratch;
        if (holders[i] && holders[i]->GetPropertyValue(propertyName, scratch)) return holders[i];
    }
    return nullptr;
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
