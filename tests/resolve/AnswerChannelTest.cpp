#include "app/resolve/AnswerChannel.h"

#include "BridgeTestSupport.h"
#include "app/resolve/PythonProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace std::chrono_literals;

// A process that writes to the channel without end (one the program forked keeps its copy of the
// descriptor) neither keeps the reading from ending nor fills memory: once it has written far more
// than is kept, the reading still ends while it writes on, with no more than the bound kept.
TEST(AnswerChannel, AWriterWithoutEndIsReadWithinABound) {
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("written"));
    AnswerChannel channel;
    ASSERT_TRUE(channel.isOpen());
    QProcess writer;
    startPythonProgram(writer, test::testPython(),
                       QStringLiteral("import os\n"
                                      "record = b'x' * (1 << 20)\n"
                                      "total = 0\n"
                                      "while True:\n"
                                      "    total += os.write(%1, record)\n"
                                      "    if total >= 3 * %2:\n"
                                      "        open('%3', 'a').close()\n")
                           .arg(channel.childDescriptor())
                           .arg(AnswerChannel::kMostKept)
                           .arg(written),
                       QProcessEnvironment::systemEnvironment(), &channel);
    ASSERT_TRUE(writer.waitForStarted(-1));
    channel.readWhileRunning();
    const QDeadlineTimer deadline(20s);
    // The wait also hands the program over on its standard input.
    while (!QFile::exists(written) && !deadline.hasExpired())
        writer.waitForFinished(20);
    EXPECT_TRUE(QFile::exists(written));

    const QByteArray received = channel.finish();
    EXPECT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
    writer.kill();
    writer.waitForFinished(-1);
    EXPECT_LE(received.size(), AnswerChannel::kMostKept);
    EXPECT_TRUE(received.startsWith("xxxx"));
}

} // namespace
} // namespace zv
