#pragma once

#include "common/PrivateTempFolder.h"

#include <string>

// The two files in which a capture is answered, both in the open private temporary folder and
// both opened without following symbolic links.
namespace zv {

// The result file "mireth_result_<id>.tmp" for a request that carries an id: four lines
// REQUEST_ID=, STATUS=success|error, MESSAGE=, OUTPUT_PATH= (line breaks inside the message and
// the path become blanks). Written as "<name>.writing" and renamed into place, so a reader sees
// the whole answer or none. False, with nothing left behind, when the id is not a request id,
// the folder is not usable, or any step fails.
bool writeCaptureResult(const TempFolder& folder, const std::string& id, bool success,
                        const std::string& message, const std::string& outputPath);

// The response file "mireth_response.tmp" for a request without an id: exactly the message's
// bytes, replacing earlier content. Failures are silent; nobody waits on this file.
void writeWarningFile(const TempFolder& folder, const std::string& message);

} // namespace zv
