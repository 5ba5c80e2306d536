// The script language: the compiler singleton ("Script Compiler") splits a script into lines and
// runs them; everything but comments, declarations and control flow is delegated to plug-ins
// that answer ScriptLineInterpreter (statements, conditions) or ExpressionEvaluator (operators).
// Every failure is a ScriptErrorException* carrying the line it happened on.
#pragma once

#include "PropertyHolder.h"
#include "TarnArray.h"

// The name the script compiler is published under.
inline constexpr const char* kScriptCompilerName = "Script Compiler";

class TARN_EXPORT ScriptCompiler : public virtual BaseObject {
    TARN_INTERFACE(ScriptCompiler)
  public:
    // Empties `lines` and fills it with the lines of `text`, blanks trimmed from both ends. Empty
    // lines are kept so that indices match the lines of the text; a final line break adds none.
    virtual void Compile(const String& text, Array<String>& lines) = 0;
    // Runs the lines as one block; the line at index i is reported as i + firstNumber in errors.
    // Reentrant: blocks and scripts started by scripts run through it again.
    virtual void Execute(Array<String>& lines, int firstNumber) = 0;
    // A number, a literal, a variable, Instance.Property, or an expression of the evaluators.
    // False when it cannot be evaluated; `value` is unspecified then.
    virtual bool EvaluateExpression(const String& expression, String& value) = 0;
    // The holder a variable name, Instance.Property or Instance.KeyFrameN.Property (a property of
    // the instance's key frame numbered N) designates, with the name to ask it by in
    // `propertyName`; null when the name designates nothing.
    virtual Pointer<PropertyHolder> ResolveTarget(const String& name, String& propertyName) = 0;
};

// Executes statements and evaluates conditions. Interpreters are asked in registration order and
// the first that answers true has done the work.
class TARN_EXPORT ScriptLineInterpreter : public virtual BaseObject {
    TARN_INTERFACE(ScriptLineInterpreter)
  public:
    // The compiler outlives every interpreter, so no reference is taken.
    virtual void SetScriptCompiler(ScriptCompiler* compiler) = 0;
    // True when the line was this interpreter's and was executed; false lets the next one try.
    virtual bool ExecuteLine(const String& line) = 0;
    // True with the outcome in `result` when this interpreter evaluated the condition.
    virtual bool EvaluateCondition(const String& condition, bool& result) = 0;
};

// Evaluates expressions with operators, asked in registration order after the compiler's own terms.
class TARN_EXPORT ExpressionEvaluator : public virtual BaseObject {
    TARN_INTERFACE(ExpressionEvaluator)
  public:
    virtual void SetScriptCompiler(ScriptCompiler* compiler) = 0;
    // True with the result in `value` when this evaluator handled the expression. A result that
    // would pass the bound of script texts throws ScriptErrorException* with line 0; the compiler
    // puts it on the line it runs.
    virtual bool Evaluate(const String& expression, String& value) = 0;
};
