// A stand-in for the maker's PCI driver library, built for the binding's
// tests. GetNumCards answers the count in FAKE_KRTWDM_CARDS, read at each
// call so a test can change it; the other entry points do nothing. Built
// with FAKE_KRTWDM_OMIT_LAST it lacks RelOutPortDWord.

#include <cstdint>
#include <cstdlib>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#define FAKE_ENTRY(name)                                                                                               \
    FAKE_EXPORT void name() { }

FAKE_EXPORT std::int32_t GetNumCards()
{
    const char *cards = std::getenv("FAKE_KRTWDM_CARDS");
    return cards ? std::int32_t(std::atoi(cards)) : 0;
}

FAKE_ENTRY(QueryCardInfo)
FAKE_ENTRY(QueryBARBase)
FAKE_ENTRY(WaitForIRQ)
FAKE_ENTRY(COSWaitForIRQ)
FAKE_ENTRY(WDGHandleIRQ)
FAKE_ENTRY(AbortRequest)
FAKE_ENTRY(CloseCard)
FAKE_ENTRY(WDGInit)
FAKE_ENTRY(WDGSetTimeout)
FAKE_ENTRY(WDGSetResetDuration)
FAKE_ENTRY(WDGPet)
FAKE_ENTRY(WDGReadTemp)
FAKE_ENTRY(WDGReadStatus)
FAKE_ENTRY(WDGStart)
FAKE_ENTRY(WDGStop)
FAKE_ENTRY(EmergencyReboot)
FAKE_ENTRY(InPortB)
FAKE_ENTRY(OutPortB)
FAKE_ENTRY(InPort)
FAKE_ENTRY(OutPort)
FAKE_ENTRY(InPortL)
FAKE_ENTRY(OutPortL)
FAKE_ENTRY(InPortDWord)
FAKE_ENTRY(OutPortDWord)
FAKE_ENTRY(RelInPortB)
FAKE_ENTRY(RelOutPortB)
FAKE_ENTRY(RelInPort)
FAKE_ENTRY(RelOutPort)
FAKE_ENTRY(RelInPortL)
FAKE_ENTRY(RelOutPortL)
FAKE_ENTRY(RelInPortDWord)
#ifndef FAKE_KRTWDM_OMIT_LAST
FAKE_ENTRY(RelOutPortDWord)
#endif
