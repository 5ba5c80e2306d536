// ScriptCompilerStdImpl: the one script compiler, shared as "Script Compiler". It owns the
// statement structure of the language (comments, "var", "if"/"else"/"endif",
// "while"/"endwhile"), the process-wide store of script variables, and the resolution of names to
// property holders. It collects the interpreter and evaluator plug-ins of every loaded module, and
// presents the variables as a property holder, so that scripts reach a variable exactly like a
// property of an instance.
#pragma once

#include "PluginInterfaces.h"
#include "ScriptCompiler.h"
#include "SharedObjects.h"

// One script variable. Every value is text; names compare ignoring the case of ASCII letters.
class ScriptVariable : public virtual BaseObject {
  public:
    String name;
    String value;
};

class TARN_EXPORT ScriptCompilerStdImpl : public virtual StaticInstancePlugin,
                                          public virtual ScriptCompiler,
                                          public virtual SharedObject,
                                          public virtual RedirectInterfaces,
                                          public virtual PropertyHolder {
    TARN_SINGLE_INSTANCE_CLASS(ScriptCompilerStdImpl)
  public:
    // A "while" whose condition is still true after this many repetitions, or after this many
    // seconds, is stopped with a script error on its line, so that an endless loop never freezes
    // the program with the author's work unsaved.
    static constexpr int kMaxLoopRepetitions = 1000000;
    static constexpr int kMaxLoopSeconds = 5;

    void Initialise() override {}
    void Uninitialise() override;
    Array<String> GetDependencies() override { return Array<String>(); }

    void Compile(const String& text, Array<String>& lines) override;
    void Execute(Array<String>& lines, int firstNumber) override;
    bool EvaluateExpression(const String& expression, String& value) override;
    Pointer<PropertyHolder> ResolveTarget(const String& name, String& propertyName) override;

    String GetSharedObjectName() override { return kScriptCompilerName; }

    // Keeps one object of every interpreter and evaluator class, in the order offered.
    void RedirectClass(const RTTIClass* cls) override;

    // The variables: the first whose name matches ignoring case. Variables are created only by "var".
    bool GetPropertyValue(const String& name, String& value) override;
    bool SetPropertyValue(const String& name, const String& value) override;
    Array<String> GetPropertyNames() override { return Array<String>(); }

  private:
    // Asks the interpreters in order; false when none evaluates the condition.
    bool EvaluateCondition(const String& condition, bool& result);
    // Asks the interpreters in order; false when none executes the line.
    bool ExecuteStatement(const String& line);
    // Declares the variable named by the text after "var " (blanks removed); false for no name.
    bool DeclareVariable(const char* text);
    ScriptVariable* FindVariable(const String& name);
    // Repeats a "while" body opened on `whileLine` while its condition holds; `endLine` is the
    // number of the "endwhile", which reports a condition that can no longer be evaluated.
    void RunLoop(const String& condition, Array<String>& body, int whileLine, int endLine);

    Array<Pointer<ScriptLineInterpreter>> m_interpreters;
    Array<Pointer<ExpressionEvaluator>> m_evaluators;
    Array<Pointer<ScriptVariable>> m_variables;
};
