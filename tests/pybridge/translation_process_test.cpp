// In the engine's own translation programs (this test program is named like
// one) the bridge neither takes nor releases the GIL.

#include "bridgetest.h"

TEST(TranslationProcess, TheBridgeLeavesTheGilToTheEngine)
{
    EXPECT_TRUE(PythonInterpreter::isRUVTranslationProcess());
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    EXPECT_FALSE(static_cast<PythonInterpreter*>(p)->usesGIL());
    EXPECT_TRUE(PyGILState_Check()) << "the constructing thread keeps the GIL";
    EXPECT_EQ(p->gilState_Ensure(), 0u);
    p->gilState_Release(0);
    EXPECT_TRUE(PyGILState_Check());
    EXPECT_EQ(p->initialize(), 0);
    PythonObject* handle = p->createPythonObject();
    long long n = 0;
    EXPECT_TRUE(handle->setValue(41LL + 1));
    EXPECT_TRUE(handle->getValue(n));
    EXPECT_EQ(n, 42);
    p->destroyPythonObject(handle);
    EXPECT_EQ(p->version(), 16780035u);
    RUV_DestroyPythonInterface(&p);
    EXPECT_TRUE(PyGILState_Check());
}
