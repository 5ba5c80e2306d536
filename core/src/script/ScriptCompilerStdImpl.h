// ScriptCompilerStdImpl: the one script compiler, shared as "Script Compiler". It owns the
// statement structure of the language (comments, "var", "if"/"else"/"endif",
// "while"/"endwhile"), the process-wide store of script variables, and the resolution of names to
// property holders. It collects the interpreter and evaluator plug-ins of every loaded module, and
// presents the variables as a property holder, so that scripts reach a variable exactly like a
// property of an instance.
#pragma once

#include <vector>

#include "KeyFrame.h"
#include "PluginInterfaces.h"
#include "ScriptCompiler.h"
#include "ScriptErrorException.h"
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
    // Blocks nested deeper than this are a script error on the line that opens the deepest; a
    // stored script of the largest size holds at most some 2,500 levels.
    static constexpr int kMaxBlockDepth = 10000;

    // A host that must not wait seconds for each endless loop (a fuzzing run) guards loops more
    // tightly; the limits above hold until then.
    void SetLoopGuard(int maxRepetitions, int maxMilliseconds);
    // Drops every variable, for a host that runs unrelated scripts one after another and wants
    // each to start afresh.
    void ForgetVariables() { m_variables.SetSize(0); }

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

    // The key frame "KeyFrameN.Property" names of `instance`, with `propertyName` cut to the
    // property; null (and the name untouched) for any other name or a number with no key frame.
    static Pointer<KeyFrame> NamedKeyFrame(Instance* instance, String& propertyName);
    // Which suffixes of a blank-free expression designate a holder as a whole, as ResolveTarget
    // would find: the first of `starts` (indices into `text`, ascending) whose suffix does, or -1.
    // Evaluators use it to keep a name such as "My-Box.TranslateX" whole on the right of an
    // operator; it compares names in place, so it costs about the length of the text however
    // many suffixes are asked.
    int FirstNamingSuffix(const String& text, const std::vector<int>& starts);

  private:
    // Where the block a line opens continues: the indices of its "else" lines and of the line that
    // closes it, or -1. Found once for a whole text, so that running a block never reads the
    // lines it skips and nesting costs nothing.
    struct BlockShape {
        int firstElse = -1;
        int secondElse = -1;
        int close = -1;
    };
    static std::vector<BlockShape> FindBlockShapes(const Array<String>& lines);
    // The lines [begin, end) of `text`, reported from `firstNumber` on, run at nesting `depth`.
    struct Block {
        const Array<String>* text;
        const std::vector<BlockShape>* shapes;
        int begin;
        int end;
        int firstNumber;
        int depth;
    };
    void ExecuteBlock(const Block& lines);
    // Asks the interpreters in order; false when none evaluates the condition. An error they
    // raise without a line is given `line`.
    bool EvaluateCondition(const String& condition, bool& result, int line);
    // Asks the interpreters in order; false when none executes the line numbered `number`.
    bool ExecuteStatement(const String& line, int number);
    [[noreturn]] static void PlaceOnLine(ScriptErrorException* error, int line);
    // Declares the variable named by the text after "var " (blanks removed); false for no name.
    bool DeclareVariable(const char* text);
    ScriptVariable* FindVariable(const String& name);
    // Repeats a "while" body while its condition holds; `endLine` is the number of the
    // "endwhile", which reports a condition that can no longer be evaluated.
    void RunLoop(const String& condition, const Block& body, int endLine);

    Array<Pointer<ScriptLineInterpreter>> m_interpreters;
    Array<Pointer<ExpressionEvaluator>> m_evaluators;
    Array<Pointer<ScriptVariable>> m_variables;
    int m_maxLoopRepetitions = kMaxLoopRepetitions;
    int m_maxLoopMilliseconds = kMaxLoopSeconds * 1000;
};
