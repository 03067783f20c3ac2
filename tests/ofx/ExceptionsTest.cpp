// Every exception that reaches the plug-in's entry point becomes one status for the host.

#include "ofx/support/Exceptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>

namespace {

// Runs raise, and if it throws, asks for the status of the exception being handled. The call has
// to be inside the catch block, the only place where a current exception exists. A raise that
// returns normally gives kOfxStatOK.
OfxStatus statusOf(const std::function<void()>& raise) {
    try {
        raise();
    } catch (...) {
        return OFX::statusForCurrentException();
    }
    return kOfxStatOK;
}

// Suite status codes come back as they were thrown. std::bad_alloc maps to the memory status,
// while any other std::exception, and even a thrown int, maps to kOfxStatFailed.
TEST(ExceptionsTest, TurnsEachExceptionIntoItsStatus) {
    const struct {
        const char* what;
        std::function<void()> raise;
        OfxStatus status;
    } cases[] = {
        {"suite status", [] { OFX::throwSuiteStatusException(kOfxStatErrBadHandle); },
         kOfxStatErrBadHandle},
        {"unsupported", [] { OFX::throwSuiteStatusException(kOfxStatErrUnsupported); },
         kOfxStatErrUnsupported},
        {"out of memory status", [] { OFX::throwSuiteStatusException(kOfxStatErrMemory); },
         kOfxStatErrMemory},
        {"missing suite", [] { OFX::throwHostMissingSuiteException("OfxMultiThreadSuite"); },
         kOfxStatErrMissingHostFeature},
        {"unknown property", [] { throw OFX::Exception::PropertyUnknownToHost("x"); },
         kOfxStatErrUnknown},
        {"illegal value", [] { throw OFX::Exception::PropertyValueIllegalToHost("x"); },
         kOfxStatErrValue},
        {"bad_alloc", [] { throw std::bad_alloc(); }, kOfxStatErrMemory},
        {"any std::exception", [] { throw std::invalid_argument("LUT_QUALITY=abc"); },
         kOfxStatFailed},
        {"not even an exception class", [] { throw 42; }, kOfxStatFailed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statusOf(c.raise), c.status) << c.what;
    }
}

// OK and the three reply statuses are not errors, so throwSuiteStatusException returns without
// throwing for each of them.
TEST(ExceptionsTest, SuccessAndRepliesThrowNothing) {
    for (OfxStatus status : {kOfxStatOK, kOfxStatReplyYes, kOfxStatReplyNo, kOfxStatReplyDefault}) {
        EXPECT_NO_THROW(OFX::throwSuiteStatusException(status)) << status;
    }
}

} // namespace
