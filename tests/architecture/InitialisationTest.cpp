/*
 * Tests InitialiseStaticPlugins on modules whose singletons depend on each other. A dependency
 * listed later is initialised during its dependent's turn and not again in its own. A provider
 * whose dependency is missing is reported and the next provider serves instead. A dependency cycle
 * is reported with the initialisation stack while unrelated singletons still initialise. Each test
 * loads its module through LoadAndForget so that the recorded output holds only what
 * initialisation produced.
 */
#include "PluginTestSupport.h"

namespace {

class Initialisation : public PluginManagerTest {
  protected:
    // An ASSERT failing inside this void helper only returns from the helper, so the calling test
    // goes on unless it checks for fatal failures.
    void LoadAndForget(const char* module, int flags = kProjectorPluginList)
    {
        ASSERT_TRUE(GetPluginManager().LoadPluginFile(ModulePath(module).c_str(), flags));
        ForgetRecorded();
    }
};

}  // namespace

TEST_F(Initialisation, ADependencyLaterInTheListIsInitialisedInsideItsDependentsTurnAndOnlyOnce)
{
    LoadAndForget("OrderModule");
    GetPluginManager().InitialiseStaticPlugins();
    // OrderLate's turn initialises OrderNeeded before OrderLate, and OrderNeeded's own later turn
    // prints only its announcement.
    EXPECT_EQ(Prints(), (Lines{
                            "Initialising static instance plugin OrderFirst...\n",
                            "Initialise OrderFirst\n",
                            "Initialising static instance plugin OrderLate...\n",
                            "Initialise OrderNeeded\n",
                            "Initialise OrderLate\n",
                            "Initialising static instance plugin OrderNeeded...\n",
                        }));
    EXPECT_TRUE(Errors().empty());

    ForgetRecorded();
    // A second run announces every singleton again but initialises none of them twice.
    GetPluginManager().InitialiseStaticPlugins();
    EXPECT_EQ(Prints(), (Lines{
                            "Initialising static instance plugin OrderFirst...\n",
                            "Initialising static instance plugin OrderLate...\n",
                            "Initialising static instance plugin OrderNeeded...\n",
                        }));
}

TEST_F(Initialisation, AProviderWhoseOwnDependencyIsMissingIsReportedAndTheNextProviderServes)
{
    // Early family: P first, then Q (missing dependency), then R. Late family: Q, R, then P, so P
    // asks for Q again after Q's own turn failed.
    LoadAndForget("FallbackModule", kAuthoringPluginList | kProjectorPluginList);
    GetPluginManager().InitialiseStaticPlugins();
    // EarlyP's turn tries EarlyQ, which fails, so EarlyR serves and EarlyP initialises. In the
    // late family, LateQ fails in its own turn, LateR initialises, and LateP then uses the ready
    // LateR.
    EXPECT_EQ(Prints(), (Lines{
                            "Initialising static instance plugin EarlyP...\n",
                            "Initialise EarlyR\n",
                            "Initialise EarlyP\n",
                            "Initialising static instance plugin EarlyQ...\n",
                            "Initialising static instance plugin EarlyR...\n",
                            "Initialising static instance plugin LateQ...\n",
                            "Initialising static instance plugin LateR...\n",
                            "Initialise LateR\n",
                            "Initialising static instance plugin LateP...\n",
                            "Initialise LateP\n",
                        }));
    const std::string earlyMissing = "Dependency 'EarlyMissing' not found for 'EarlyQ'!! Unable to load dependency!";
    const std::string lateMissing = "Dependency 'LateMissing' not found for 'LateQ'!! Unable to load dependency!";
    // The failed Q is not remembered: EarlyQ misses its dependency in EarlyP's turn and again in
    // its own, while LateQ fails in its own turn and is asked for once more by LateP.
    EXPECT_EQ(Errors(), (Lines{
                            earlyMissing,
                            earlyMissing,
                            "Unable to initialise plugin : EarlyQ\n",
                            lateMissing,
                            "Unable to initialise plugin : LateQ\n",
                            lateMissing,
                        }));
}

TEST_F(Initialisation, ACycleIsReportedWithTheStackAndTheOthersStillInitialise)
{
    LoadAndForget("CycleModule");
    GetPluginManager().InitialiseStaticPlugins();
    // Neither CycleP nor CycleQ initialises, yet CycleFree still does.
    EXPECT_EQ(Prints(), (Lines{
                            "Initialising static instance plugin CycleP...\n",
                            "Initialising static instance plugin CycleQ...\n",
                            "Initialising static instance plugin CycleFree...\n",
                            "Initialise CycleFree\n",
                        }));
    const std::string stack =
        " caused a recursive dependency exception. StaticInstancePlugin initialisation stack "
        "follows:\n\tCycleP\n\tCycleQ\n";
    // Both lines carry the same stack, CycleP then CycleQ, and CycleQ's own turn adds no further
    // error.
    EXPECT_EQ(Errors(), (Lines{
                            "Static Instance Plugin 'CycleP'" + stack,
                            "Static Instance Plugin 'CycleQ'" + stack,
                        }));

    // The stack is emptied afterwards: a second run meets the cycle afresh.
    ForgetRecorded();
    GetPluginManager().InitialiseStaticPlugins();
    // The cycle is found again starting from CycleP, so the stale stack from the first run is not
    // reported.
    EXPECT_EQ(Errors().front(), "Static Instance Plugin 'CycleP'" + stack);
}
