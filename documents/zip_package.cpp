/*
 * Opens a zipped document through QuaZip and reads its parts into memory under two limits. Each
 * part may unpack to at most kLargestPart, and all parts together to at most kLargestPackageText;
 * m_budget carries that total across calls to Part. A compound file signature at the start is
 * reported as password protection before the zip is opened, and so is an encrypted entry.
 */
#include "documents/zip_package.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QIODevice>

#include "documents/document_error.h"
#include "documents/document_limits.h"

namespace {

// Office keeps a password-protected .docx or .pptx in a compound file, not a zip.
constexpr char kCompoundFileSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr int64_t kChunk = 64 * 1024;

bool IsCompoundFile(QIODevice& device) {
    // peek leaves the device's position alone, so the zip is still read from its first byte.
    return device.peek(8) == QByteArray(kCompoundFileSignature, 8);
}

// The part is read in 64 KiB chunks, and each chunk is taken from the shared budget. Reading
// throws as soon as either limit is passed, so an entry that unpacks to more than its declared
// size is caught while it is read.
QByteArray ReadBounded(QuaZipFile& file, int64_t& budget) {
    QByteArray bytes;
    while (true) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty()) break;
        budget -= chunk.size();
        if (bytes.size() + chunk.size() > kLargestPart || budget < 0) {
            throw DocumentError(OversizedPartMessage());
        }
        bytes += chunk;
    }
    // A short read or a wrong checksum is damage.
    file.close();
    if (file.getZipError() != UNZ_OK) throw DocumentError(DamagedDocumentMessage());
    return bytes;
}

}  // namespace

ZipPackage::ZipPackage(QIODevice& device)
    : m_zip(std::make_unique<QuaZip>(&device)), m_budget(kLargestPackageText) {
    if (IsCompoundFile(device)) throw DocumentError(PasswordProtectedMessage());
    // The device belongs to the caller, so closing the zip must leave it open.
    m_zip->setAutoClose(false);
    if (!m_zip->open(QuaZip::mdUnzip)) throw DocumentError(DamagedDocumentMessage());
}

ZipPackage::~ZipPackage() = default;

std::optional<QByteArray> ZipPackage::Part(const QString& name) {
    // Names match whatever their case.
    if (!m_zip->setCurrentFile(name, QuaZip::csInsensitive)) return std::nullopt;
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info)) throw DocumentError(DamagedDocumentMessage());
    if (info.isEncrypted()) throw DocumentError(PasswordProtectedMessage());
    // The declared size is checked first, so that a part declared too large is refused before it
    // is unpacked.
    if (info.uncompressedSize > static_cast<quint64>(kLargestPart)) {
        throw DocumentError(OversizedPartMessage());
    }
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly)) throw DocumentError(DamagedDocumentMessage());
    return ReadBounded(file, m_budget);
}

QByteArray ZipPackage::RequiredPart(const QString& name) {
    std::optional<QByteArray> part = Part(name);
    if (!part) throw DocumentError(DamagedDocumentMessage());
    return std::move(*part);
}
