#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QIODevice;
class QuaZip;

// ZipPackage
// The parts of a zipped document (.docx, .pptx, .odt, .odp), read with QuaZip. Opening throws
// DocumentError for a damaged zip, and for a document a password protects: Office encrypts
// the whole file into another container, a plain zip encrypts its entries.
class ZipPackage {
public:
    explicit ZipPackage(QIODevice& device);
    ~ZipPackage();

    // The bytes of the part of that name, nullopt when the package has none. Throws
    // DocumentError when the part unpacks to more than kLargestPart, or all parts read to more than
    // kLargestPackageText (counted as it unpacks: the
    // sizes a zip declares may lie), is encrypted or damaged.
    std::optional<QByteArray> Part(const QString& name);
    // The same for a part the document cannot do without: its absence is damage.
    QByteArray RequiredPart(const QString& name);

private:
    std::unique_ptr<QuaZip> m_zip;
    int64_t
        m_budget;  // what the parts still to be read may unpack to, kLargestPackageText at first
};
