// The script examples of the author's guide, compiled and run with the real script compiler on the
// stage the guide describes (a model instance "Box", a light "Lamp", a text "Title"), so that the
// help never drifts from the language. An example may state what it leaves behind in its
// data-result attribute: "variable=value" or "Instance.Property=value", separated by ";".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <string>

#include "ScriptFixtures.h"

namespace {

testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(
    new PluginEnvironment({AppPluginPath("SolvaneCore.so"), AppPluginPath("Inkwell.so")}));

struct Example {
    std::string page;
    std::string script;
    std::string result;
};

// The text an HTML passage shows: the pages write only these entities.
std::string Unescaped(QString html)
{
    html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    return html.toStdString();
}

// Every <pre class="script"> of every page of the guide, its text as the reader sees it.
std::vector<Example> GuideExamples()
{
    std::vector<Example> examples;
    const QRegularExpression block(R"re(<pre class="script"(?: data-result="([^"]*)")?>\n?(.*?)</pre>)re",
                                   QRegularExpression::DotMatchesEverythingOption);
    const QDir folder(GUIDE_FOLDER);
    for (const QString& name : folder.entryList({"*.html"}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString html = QString::fromUtf8(file.readAll());
        for (auto match = block.globalMatch(html); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            examples.push_back({name.toStdString(), Unescaped(found.captured(2)), Unescaped(found.captured(1))});
        }
    }
    return examples;
}

class GuideStage : public ScriptHost {
  protected:
    void SetUp() override
    {
        ScriptHost::SetUp();
        m_stage["Box"] = Place("Instance3D", "Box", 1);
        m_stage["Lamp"] = Place("Light", "Lamp", 2);
        m_stage["Title"] = Place("TextInstance", "Title", 3);
    }
    Pointer<Instance> Place(const char* className, const char* name, int track)
    {
        Pointer<Instance> instance = Create<Instance>(className);
        instance->InitialiseProperties();
        instance->SetPropertyValue("InstanceName", name);
        GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(instance, track, 1, 100);
        return instance;
    }
    // The value `name` ("total" or "Box.ScaleX") has now.
    std::string ValueOf(const std::string& name)
    {
        const size_t dot = name.find('.');
        if (dot == std::string::npos) return Variable(name.c_str());
        return Property(m_stage.at(name.substr(0, dot)).Get(), name.substr(dot + 1).c_str());
    }

    std::map<std::string, Pointer<Instance>> m_stage;
};

TEST_F(GuideStage, EveryExampleRunsAndLeavesWhatTheGuideSays)
{
    const std::vector<Example> examples = GuideExamples();
    // The script language's page holds several of them; none found means the guide is not read.
    ASSERT_GE(examples.size(), 5u);
    for (const Example& example : examples) {
        SCOPED_TRACE(example.page + ":\n" + example.script);
        TearDown();
        SetUp();
        const ScriptOutcome outcome = RunScript(example.script);
        EXPECT_EQ(outcome.message, "") << "line " << outcome.line;
        if (example.result.empty()) continue;
        for (const QString& pair : QString::fromStdString(example.result).split(';')) {
            const qsizetype equals = pair.indexOf('=');
            ASSERT_GT(equals, 0) << pair.toStdString();
            EXPECT_EQ(ValueOf(pair.left(equals).toStdString()), pair.mid(equals + 1).toStdString());
        }
    }
}

}  // namespace
