// Two engine threads working through the bridge at once.

#include "bridgetest.h"

#include <atomic>
#include <thread>

// Runs two threads against one shared interpreter to show that the bridge takes and gives up the
// GIL around its calls and mixes up neither values nor errors between threads. The first test
// converts values through handles, the second calls Python functions that succeed and fail in
// turn. The workers count mismatches in an atomic, and the main thread judges the count and reads
// the log only after joining both.
TEST(Threads, TwoThreadsConvertValuesWithTheGilHandled)
{
    bridgetest::Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    // Fatal on purpose: if this thread kept the GIL, the workers would wait for it while join
    // waits for them.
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
            // The seeds give 1000 to 1499 in one thread and 2000 to 2499 in the other, so a value
            // that strayed across would be noticed.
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

TEST(Threads, TwoThreadsCallPythonAndEveryExceptionIsLogged)
{
    bridgetest::Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    ASSERT_TRUE(interp.exec("import time\n"
                            "def join(*parts):\n    time.sleep(0)\n    return b'-'.join(parts)\n"
                            "def fails(tag):\n    time.sleep(0)\n    raise ValueError(tag.decode())\n"));
    // Emptied so that the entries counted at the end come from the workers alone.
    ruv::engine::EngineLog::instance().clear();
    constexpr int kRounds = 300;
    std::atomic<int> failures{0};
    auto work = [&interp, &failures](char const* tag) {
        for (int i = 0; i < kRounds; ++i) {
            // The texts reach Python as bytes, which is why join uses b'-' and fails decodes its
            // tag; the first thread gets "first-x" back.
            RUVObsoleteStringArrayImp parts{tag, "x"};
            RUVObsoleteStringImp result;
            if (interp->callFunction(RUVObsoleteStringImp("join"), parts, result) != 0
                || std::string(result.data()) != std::string(tag) + "-x")
                ++failures;
            RUVObsoleteStringArrayImp one{tag};
            // time.sleep(0) gives up the GIL, so the other thread runs in
            // between; its exceptions must be written all the same.
            if (interp->callFunction(RUVObsoleteStringImp("fails"), one, result) != 1)
                ++failures;
        }
    };
    std::thread first(work, "first");
    std::thread second(work, "second");
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(interp.errorPending());
    int perTag[2] = {0, 0};
    for (auto const& e : bridgetest::logEntries()) {
        ASSERT_EQ(e.number, 910523u);
        ASSERT_EQ(e.parameters.size(), 2u);
        EXPECT_EQ(e.parameters[0], "ValueError");
        // Each exception carries the tag of its thread, so counting by tag shows whose entries
        // were lost; a sum of 600 alone would not.
        ++perTag[e.parameters[1] == "first" ? 0 : 1];
    }
    EXPECT_EQ(perTag[0], kRounds);
    EXPECT_EQ(perTag[1], kRounds);
}
