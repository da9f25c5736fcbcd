// Two engine threads working through the bridge at once.

#include "bridgetest.h"

#include <atomic>
#include <thread>

TEST(Threads, TwoThreadsConvertValuesWithTheGilHandled)
{
    bridgetest::Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    ASSERT_FALSE(PyGILState_Check()) << "the bridge does not hold the GIL between calls";
    std::atomic<int> failures{0};
    auto work = [&interp, &failures](int seed) {
        for (int i = 0; i < 500; ++i) {
            PythonObject* handle = interp->createPythonObject();
            RUVObsoleteStringArrayImp in{"a", "b", "c"};
            RUVObsoleteStringArrayImp out;
            long long n = 0;
            if (!handle->setValue(in, bexa::ex::encoding::Utf8) || !handle->getValue(out, bexa::ex::encoding::Utf8)
                || out.entries() != 3)
                ++failures;
            if (!handle->setValue(static_cast<long long>(seed * 1000 + i)) || !handle->getValue(n)
                || n != seed * 1000 + i)
                ++failures;
            if (interp->version() != 16780035u)
                ++failures;
            interp->destroyPythonObject(handle);
        }
    };
    std::thread first(work, 1);
    std::thread second(work, 2);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(interp.errorPending());
}
