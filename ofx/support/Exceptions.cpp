/*
 * Converts between OFX status codes and the support library's exceptions in both directions. Suite
 * calls pass their status to throwSuiteStatusException. The entry point's catch block calls
 * statusForCurrentException, which turns whatever was thrown back into a status for the host.
 */
#include "ofx/support/Exceptions.h"

#include <exception>
#include <new>

namespace OFX::Exception {

Suite::Suite(OfxStatus status, const std::string& what)
    : std::runtime_error(what + " (status " + std::to_string(status) + ")"), stat(status) {}

} // namespace OFX::Exception

namespace OFX {

// kOfxStatReplyDefault counts as success here, so a caller for whom it means failure must map it
// to another status first.
void throwSuiteStatusException(OfxStatus status) {
    switch (status) {
    case kOfxStatOK:
    case kOfxStatReplyYes:
    case kOfxStatReplyNo:
    case kOfxStatReplyDefault:
        return;
    case kOfxStatErrMemory:
        throw std::bad_alloc();
    default:
        throw Exception::Suite(status);
    }
}

void throwHostMissingSuiteException(const std::string& suiteName) {
    throw Exception::HostInadequate("the host does not offer " + suiteName);
}

OfxStatus statusForCurrentException() noexcept {
    try {
        throw;
    } catch (const Exception::Suite& e) {
        return e.status();
    } catch (const Exception::HostInadequate&) {
        return kOfxStatErrMissingHostFeature;
    } catch (const Exception::PropertyUnknownToHost&) {
        return kOfxStatErrUnknown;
    } catch (const Exception::PropertyValueIllegalToHost&) {
        return kOfxStatErrValue;
    } catch (const std::bad_alloc&) {
        return kOfxStatErrMemory;
    } catch (...) {
        return kOfxStatFailed;
    }
}

} // namespace OFX
