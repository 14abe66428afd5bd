#pragma once

#include <QByteArray>
#include <taglib/tiostream.h>

class CheckedFile;

// TagLib's view of a CheckedFile, so that the tags' writes are checked as the audio's
// are: TagLib's own file stream drops failed writes.
class CheckedTagLibStream : public TagLib::IOStream
{
public:
    explicit CheckedTagLibStream(CheckedFile &file);

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector &data) override;
    void insert(const TagLib::ByteVector &data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override;
    bool isOpen() const override;
    void seek(long offset, Position p = Beginning) override;
    long tell() const override;
    long length() override;
    void truncate(long length) override;

private:
    // Moves the bytes from `from` to the end so that they start at `to`.
    void moveTail(long from, long to);

    CheckedFile &m_file;
    QByteArray m_name;
};
