// The script language: line splitting, control flow, declarations, assignments, expressions,
// comparisons and goto, each with the errors and line numbers a script author sees.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "KeyFrame.h"
#include "ScriptFixtures.h"

namespace {

// The one environment of the ScriptTests program: the core and the test plug-ins, loaded once.
testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(new CorePlugins);

std::vector<std::string> Lines(const char* text)
{
    Array<String> lines;
    lines.Add("left over from before");
    GetCompiler()->Compile(text, lines);
    std::vector<std::string> result;
    for (int i = 0; i < lines.GetSize(); ++i) result.push_back(lines[i].c_str());
    return result;
}

using Language = ScriptHost;

}  // namespace

TEST(ScriptCompile, SplitsAtEveryKindOfLineBreakAndTrimsBlanks)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines("  a = 1 \r\n\r\n\tb = 2\n"), (V{"a = 1", "", "b = 2"}));
    EXPECT_EQ(Lines("a\rb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(Lines("a\n\rb"), (V{"a", "", "b"}));  // LF then CR: two breaks
    EXPECT_EQ(Lines("x =  \t1\t\n\n"), (V{"x =  \t1", ""}));
    EXPECT_EQ(Lines(" \t "), V{});
    EXPECT_EQ(Lines(""), V{});
}

TEST_F(Language, ReportsTheLineOfTheTextDespiteMixedLineBreaks)
{
    const ScriptOutcome outcome = RunScript("  var c1 \r\n\r\n\tc1 = nothing\n");
    EXPECT_EQ(outcome.message, "Unable to execute script command.");
    EXPECT_EQ(outcome.line, 3);
}

TEST_F(Language, ControlFlowRunsTheRightLines)
{
    struct Case {
        const char* script;
        const char* expectedLog;
    };
    const Case cases[] = {
        {"IF 1 = 1\nlog = \"if\"\nElse\nlog = \"else\"\nENDIF", "if"},
        {"if 1 = 2\nlog = \"if\"\nelse\nlog = \"else\"\nendif", "else"},
        // A false condition without "else" skips its lines without looking at them.
        {"if 1 = 2\nthis is not a statement\ngoto -3\nendif\nlog = \"after\"", "after"},
        {"# a comment\nif 1 = 1\n# inside\nlog = \"x\"\nendif", "x"},
        {"var i\ni = 0\nwhile i < 3\ni = i + 1\nlog = log & i\nendwhile", "1.0000002.0000003.000000"},
        {"while 1 = 2\nnot a statement\nendwhile", ""},
        // Nested blocks of both kinds, inner ones run by the recursive execution of the outer body.
        {"var i\ni = 0\nwhile i < 4\ni = i + 1\nif i = 2\nlog = log & \"two\"\nelse\nif i > 3\nlog = log & \"four\"\n"
         "endif\nendif\nendwhile",
         "twofour"},
        {"if 1 = 1\nvar j\nj = 0\nwhile j < 2\nj = j + 1\nlog = log & \"w\"\nendwhile\nendif", "ww"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(RunScript("var log\nlog = \"\"").message, "");
        const ScriptOutcome outcome = RunScript(c.script);
        EXPECT_EQ(outcome.message, "");
        EXPECT_EQ(Variable("log"), c.expectedLog);
    }
}

TEST_F(Language, TheIfBranchRunsWhenElseIsReached)
{
    ASSERT_EQ(RunScript("var early\nearly = \"no\"").message, "");
    // The script never closes its "if", yet the branch before "else" has already run.
    const ScriptOutcome outcome = RunScript("if 1 = 1\nearly = \"yes\"\nelse\nearly = \"else\"");
    EXPECT_EQ(outcome.message, "endif expected!");
    EXPECT_EQ(outcome.line, 1);
    EXPECT_EQ(Variable("early"), "yes");
}

TEST_F(Language, StructureErrorsNameTheirLine)
{
    struct Case {
        const char* script;
        const char* message;
        int line;
    };
    const Case cases[] = {
        {"if(x=1)", "Unable to execute script command.", 1},
        {"var e\nelseif x", "Unable to execute script command.", 2},
        {"if\t1 = 1\nendif", "Unable to execute script command.", 1},
        {"\nelse", "else statement without a corresponding if statement.", 2},
        {"endif", "endif statement without a corresponding if statement.", 1},
        {"\n\nendwhile", "endwhile statement without a corresponding while statement.", 3},
        {"if nothing to compare\nendif", "Unable to interpret condition for if statement.", 1},
        {"var e\nwhile e\nendwhile", "Unable to interpret condition for while statement.", 2},
        {"if 1 = 1\n", "endif expected!", 1},
        {"\nwhile 1 = 2\nx = 1", "endwhile expected!", 2},
        // With a false condition the "else" restarted the block, so it is the unterminated line.
        {"if 1 = 2\na\nelse\nb", "endif expected!", 3},
        // An error inside nested blocks reports its line in the whole script.
        {"var n\nn = 0\nwhile n < 2\nn = n + 1\nif n = 2\n\nnot a statement\nendif\nendwhile",
         "Unable to execute script command.", 7},
        // "else" inside a "while" body belongs to no "if": its body reports it.
        {"while 1 = 1\nelse\nendwhile", "else statement without a corresponding if statement.", 2},
        // The condition of a repetition is evaluated at "endwhile".
        {"var w\nw = 3\nwhile w - 1 > 0\nw = \"abc\"\nendwhile", "Unable to interpret condition for while statement.",
         5},
        // A second "else" would run the first branch again: refused.
        {"if 1 = 2\na = 1\nelse\nb = 1\nelse\nc = 1\nendif",
         "else statement after another else in the same if statement.", 5},
        {"if 1 = 1\nif 2 = 2\nelse\nelse\nendif\nendif", "else statement after another else in the same if statement.",
         4},
        {"var u1\nundeclared = 1", "Unable to execute script command.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptOutcome outcome = RunScript(c.script);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.line, c.line);
    }
}

TEST_F(Language, AnEndlessLoopIsStoppedWithAnErrorOnItsLine)
{
    const ScriptOutcome outcome = RunScript("var spins\nspins = 0\n\nwhile 1 = 1\nspins = 1\nendwhile");
    EXPECT_EQ(outcome.message,
              "while loop stopped: its condition was still true after 1000000 repetitions or 5 seconds.");
    EXPECT_EQ(outcome.line, 4);
}

TEST_F(Language, VariableDeclarations)
{
    EXPECT_EQ(RunScript("var  dv\ndv = 7\nvar DV").message, "");
    EXPECT_EQ(Variable("dv"), "7");  // declaring again keeps the value
    EXPECT_EQ(RunScript("var d v2\ndv2 = 1").message, "");
    EXPECT_EQ(Variable("dv2"), "1");
    EXPECT_EQ(RunScript("var x=5").message, "");
    EXPECT_EQ(Variable("x=5"), "");

    // Compiling trims the blanks after "var"; a line handed over untrimmed is a refused declaration.
    Array<String> lines;
    lines.Add("");
    lines.Add("var \t ");
    const ScriptOutcome outcome = ExecuteLines(lines);
    EXPECT_EQ(outcome.message, "Invalid variable declaration.");
    EXPECT_EQ(outcome.line, 2);
}

TEST_F(Language, AssignmentsStoreTheValueAsProduced)
{
    ASSERT_EQ(RunScript("var av\nav = 5").message, "");
    EXPECT_EQ(Variable("av"), "5");
    ASSERT_EQ(RunScript("av = av + 1").message, "");
    EXPECT_EQ(Variable("av"), "6.000000");
    ASSERT_EQ(RunScript("av = av & 1").message, "");
    EXPECT_EQ(Variable("av"), "6.0000001");
    ASSERT_EQ(RunScript("AV = \"a = b\"").message, "");  // names ignore case; '=' inside quotes is text
    EXPECT_EQ(Variable("av"), "a = b");

    // A failed assignment leaves its target alone.
    ASSERT_EQ(RunScript("av = 3").message, "");
    const ScriptOutcome outcome = RunScript("av = 1 / 0");
    EXPECT_EQ(outcome.message, "Unable to execute script command.");
    EXPECT_EQ(Variable("av"), "3");
}

TEST_F(Language, ExpressionsGroupFromTheRightAndTreatNumbersAndTexts)
{
    ASSERT_EQ(RunScript("var ev\nev = 4").message, "");
    struct Case {
        const char* expression;
        const char* value;  // null: cannot be evaluated
    };
    const Case cases[] = {
        {"5", "5"},
        {"12.50", "12.50"},
        {"\"a b\"", "a b"},
        {"\"\"", ""},
        {"ev", "4"},
        {"1 + 2", "3.000000"},
        {"1 / 3", "0.333333"},
        {"10 - 2.5", "7.500000"},
        {"2 * 3 + 4", "14.000000"},
        // The inner result "-1.000000" has a sign, so it is not a number for the outer '-'.
        {"10 - 2 - 3", nullptr},
        {"ev * ev", "16.000000"},
        {"1 & 2", "12"},
        {"\"a\" + 1", "a1"},
        {"\"a+b\" & \"xy\"", "a+bxy"},
        {"0 - 5", "-5.000000"},
        {"0 - 5 + 1", "-6.000000"},
        {"1 / 0", nullptr},
        {"-5", nullptr},
        {"(1 + 2) * 3", nullptr},
        {"\"a\" - 1", nullptr},
        {"nothing + 1", nullptr},
        {"NoSuchInstance.TranslateX", nullptr},
        {" \t", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        String value;
        const bool evaluated = GetCompiler()->EvaluateExpression(c.expression, value);
        EXPECT_EQ(evaluated, c.value != nullptr);
        if (c.value && evaluated) {
            EXPECT_EQ(std::string(value.c_str()), c.value);
        }
    }
}

TEST_F(Language, LongResultsComeOutWhole)
{
    const std::string a(200, 'a');
    const std::string b(200, 'b');
    ASSERT_EQ(RunScript("var big\nbig = \"" + a + "\" & \"" + b + "\"").message, "");
    EXPECT_EQ(Variable("big"), a + b);
    // A product of magnitude 10^250 formatted with six decimals: 251 digits and the fraction.
    ASSERT_EQ(RunScript("big = 2 * 1" + std::string(250, '0')).message, "");
    const std::string product = Variable("big");
    EXPECT_EQ(product.size(), 258u);
    EXPECT_EQ(product.find_first_not_of("0123456789"), 251u);
    EXPECT_EQ(product.substr(251), ".000000");
}

TEST_F(Language, OperatorsOnTheRightKeepANameThatHoldsOperatorsWhole)
{
    Pointer<Instance> box = AddScriptedInstance("My-Box", 1, 1, 10);
    box->SetPropertyValue("TranslateX", "1.5");
    ASSERT_EQ(RunScript("var a+b\na+b = 10").message, "");
    struct Case {
        const char* expression;
        const char* value;
    };
    const Case cases[] = {
        {"My-Box.TranslateX", "1.500000"},
        {"1 + My-Box.TranslateX", "2.500000"},
        {"2 * 1 + My-Box.TranslateX", "5.000000"},
        {"1 + a+b", "11.000000"},
        {"\"x\" & a + b", "x10"},                    // "a + b" is the variable too: blanks do not count
        {"\"x\" & My-Box.TranslateX & 1", nullptr},  // no property "TranslateX&1": split, and "My" fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        String value;
        const bool evaluated = GetCompiler()->EvaluateExpression(c.expression, value);
        EXPECT_EQ(evaluated, c.value != nullptr);
        if (c.value && evaluated) {
            EXPECT_EQ(std::string(value.c_str()), c.value);
        }
    }
}

TEST_F(Language, ScriptsOfTheLargestSizeRunWhateverTheirShape)
{
    // Each of these once took minutes or overflowed the stack; they simply have to finish.
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "v = v + 1\n";
    std::string nested = "v = 0\n";
    for (int i = 0; i < 2500; ++i) nested += "if 1=1\n";
    nested += "v = v + 1\n";
    for (int i = 0; i < 2500; ++i) nested += "endif\n";
    std::string sum = "v = 1";
    for (int i = 1; i < 16000; ++i) sum += "+1";
    std::string joined = "v = 1";
    for (int i = 1; i < 16000; ++i) joined += "&1";
    struct Case {
        std::string script;
        std::string value;
    };
    const Case cases[] = {
        {"v = 0\n" + lines, "10000.000000"},
        {"v = 7" + std::string(32760, '\n'), "7"},
        {nested, "1.000000"},
        {sum, "16000.000000"},
        {joined, std::string(16000, '1')},
    };
    ASSERT_EQ(RunScript("var v").message, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 20));
        EXPECT_EQ(RunScript(c.script).message, "");
        EXPECT_EQ(Variable("v"), c.value);
    }
}

TEST_F(Language, ATextPastTheBoundIsAnErrorOnItsLine)
{
    // 16 KB doubled ten times is 16 MB, the most a value may hold; the eleventh doubling is refused.
    std::string script = "var s\ns = \"";
    for (int i = 0; i < 1024; ++i) script += "0123456789abcdef";
    script += "\"\n";
    for (int i = 0; i < 11; ++i) script += "s = s & s\n";
    const ScriptOutcome outcome = RunScript(script);
    EXPECT_EQ(outcome.message, "Text value too long: a value may hold at most 16777216 characters.");
    EXPECT_EQ(outcome.line, 13);
    EXPECT_EQ(Variable("s").size(), 16u * 1024 * 1024);
    // The same inside a condition.
    const ScriptOutcome condition = RunScript("if s & \"x\" = 1\nendif");
    EXPECT_EQ(condition.message, outcome.message);
    EXPECT_EQ(condition.line, 1);
    EXPECT_EQ(RunScript("s = \"\"").message, "");
}

TEST_F(Language, BlocksNestedPastTheBoundAreAnError)
{
    std::string nested;
    const int levels = 10002;
    for (int i = 0; i < levels; ++i) nested += "if 1=1\n";
    for (int i = 0; i < levels; ++i) nested += "endif\n";
    const ScriptOutcome outcome = RunScript(nested);
    EXPECT_EQ(outcome.message, "Blocks nested more than 10000 deep.");
    EXPECT_EQ(outcome.line, 10001);
}

TEST_F(Language, Comparisons)
{
    Pointer<ScriptLineInterpreter> interpreter = Create<ScriptLineInterpreter>("AssignmentInterpreter");
    interpreter->SetScriptCompiler(GetCompiler());
    struct Case {
        const char* condition;
        int expected;  // 1 holds, 0 does not, -1 cannot be evaluated
    };
    const Case cases[] = {
        {"\"Yes\" = \"yes\"", 1},
        {"2 = 2.0", 1},
        {"1 = 1.000000", 1},
        {"2 < 10", 1},         // numbers, not texts
        {"\"b\" > \"a\"", 0},  // texts convert to 0
        {"\"abc\" < \"abd\"", 0},
        {"0 - 1 = 0 - 1", 1},  // "-1.000000" is not a number: compared as text
        {"1 <> 2", 1},
        {"2 <= 2", 1},
        {"3 >= 4", 0},
        {"3 > 2", 1},
        {"\"a=b\" = \"a=b\"", 1},
        {"1 == 1", -1},
        {"nothing = 1", -1},
        {"1 + 1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        bool result = false;
        const bool evaluated = interpreter->EvaluateCondition(c.condition, result);
        EXPECT_EQ(evaluated ? (result ? 1 : 0) : -1, c.expected);
    }
}

TEST_F(Language, GotoMovesThePlayerAtOnce)
{
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    struct Case {
        const char* script;
        int frame;
        const char* message;
    };
    const Case cases[] = {
        {"goto 7", 7, ""},
        {"GoTo 0", 1, ""},
        {"goto 2.9", 2, ""},
        {"goto 1 + 4", 5, ""},
        {"goto -3", 1, "Unable to execute script command."},
        {"goto\t3", 1, "Unable to execute script command."},  // "goto" needs a space
        {"goto 2147483647", INT_MAX, ""},
        {"goto 99999999999999999999", INT_MAX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        player->SetFrame(1);
        EXPECT_EQ(RunScript(c.script).message, c.message);
        EXPECT_EQ(player->GetCurrentFrame(), c.frame);
    }
    // Playback stays on the last frame a number can hold.
    m_timer->Start();
    m_timer->Tick();
    EXPECT_EQ(player->GetCurrentFrame(), INT_MAX);
    m_timer->Stop();
    // The script goes on after a goto, and sees the frame already changed.
    player->SetFrame(1);
    ASSERT_EQ(RunScript("var seen\ngoto 4\nseen = 1").message, "");
    EXPECT_EQ(Variable("seen"), "1");
}

TEST_F(Language, InstancePropertiesAreReachedByName)
{
    Pointer<Instance> box = AddScriptedInstance("Box", 1, 1, 10);
    box->SetPropertyValue("TranslateX", "1.5");
    ASSERT_EQ(RunScript("Box.TranslateX = Box.TranslateX + 1").message, "");
    EXPECT_EQ(Property(box, "TranslateX"), "2.500000");
    ASSERT_EQ(RunScript("box . translatex = 4").message, "");  // blanks ignored, names in any case
    EXPECT_EQ(Property(box, "TranslateX"), "4.000000");
    ASSERT_EQ(RunScript("Box.MouseIn = \"goto 1\"").message, "");
    EXPECT_EQ(Property(box, "MouseIn"), "goto 1");

    EXPECT_EQ(RunScript("Box.NoSuchProperty = 1").message, "Unable to execute script command.");
    EXPECT_EQ(RunScript("Crate.TranslateX = 1").message, "Unable to execute script command.");

    // A variable hides an instance property spelled the same way.
    ASSERT_EQ(RunScript("var box.translatex\nBox.TranslateX = 9").message, "");
    EXPECT_EQ(Variable("box.translatex"), "9");
    EXPECT_EQ(Property(box, "TranslateX"), "4.000000");
}

TEST_F(Language, KeyFramePropertiesAreReachedByTheirNumber)
{
    Pointer<Instance> box = AddScriptedInstance("Box", 1, 1, 10);
    Pointer<KeyFrame> at5 = InterfaceOf<AllowsKeyFrames>(box)->AddKeyFrame(5);
    ASSERT_EQ(RunScript("Box.KeyFrame5.Easing = \"EaseOut\"\nbox.keyframe5.TranslateX = 3").message, "");
    EXPECT_EQ(Property(at5, "Easing"), "EaseOut");
    EXPECT_EQ(Property(at5, "TranslateX"), "3.000000");
    ASSERT_EQ(RunScript("var seen\nseen = Box.KeyFrame5.EasingX2\nBox.KeyFrame5.EasingY1 = 0.25").message, "");
    EXPECT_EQ(Variable("seen"), "0.580000");
    EXPECT_EQ(Property(at5, "Easing"), "Bezier");

    // A value the property refuses, a number without a key frame, or no number, is an error.
    for (const char* line : {"Box.KeyFrame5.Easing = \"Wobble\"", "Box.KeyFrame5.EasingX1 = 2",
                             "Box.KeyFrame6.Easing = \"Hold\"", "Box.KeyFrame.Easing = \"Hold\""}) {
        EXPECT_EQ(RunScript(line).message, "Unable to execute script command.") << line;
    }
    EXPECT_EQ(Property(at5, "EasingY1"), "0.250000");
    EXPECT_EQ(Property(at5, "EasingX1"), "0.000000");
}
