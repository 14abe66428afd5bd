#include "checkedtaglibstream.h"

#include "checkedfile.h"

#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

// The piece moved at a time when tags grow or shrink in front of the audio.
constexpr long MoveChunk = 1 << 20;

} // namespace

CheckedTagLibStream::CheckedTagLibStream(CheckedFile &file)
    : m_file(file)
    , m_name(QFile::encodeName(file.displayName()))
{
}

TagLib::FileName CheckedTagLibStream::name() const
{
    return m_name.constData();
}

TagLib::ByteVector CheckedTagLibStream::readBlock(unsigned long length)
{
    TagLib::ByteVector block(uint(length), 0);
    const qint64 got = m_file.read(block.data(), qint64(length));
    block.resize(uint(std::max<qint64>(got, 0)));
    return block;
}

void CheckedTagLibStream::writeBlock(const TagLib::ByteVector &data)
{
    m_file.write(data.data(), data.size());
}

// Replaces `replace` bytes at `start` with `data`, moving what follows.
void CheckedTagLibStream::insert(const TagLib::ByteVector &data, unsigned long start, unsigned long replace)
{
    const long size = long(data.size());
    if (size != long(replace))
        moveTail(long(start + replace), long(start) + size);
    seek(long(start));
    writeBlock(data);
}

void CheckedTagLibStream::removeBlock(unsigned long start, unsigned long length)
{
    moveTail(long(start + length), long(start));
}

bool CheckedTagLibStream::readOnly() const
{
    return false;
}

bool CheckedTagLibStream::isOpen() const
{
    return true;
}

void CheckedTagLibStream::seek(long offset, Position p)
{
    const int whence = p == Beginning ? SEEK_SET : p == Current ? SEEK_CUR : SEEK_END;
    m_file.seek(offset, whence);
}

long CheckedTagLibStream::tell() const
{
    return long(m_file.position());
}

long CheckedTagLibStream::length()
{
    return long(m_file.size());
}

void CheckedTagLibStream::truncate(long length)
{
    m_file.resize(length);
}

// Growing, the tail moves from its end backwards, shrinking from its start forwards, so
// that no byte is overwritten before it has moved.
void CheckedTagLibStream::moveTail(long from, long to)
{
    const long end = length();
    const long tail = end - from;
    QByteArray chunk;
    for (long moved = 0; moved < tail;) {
        const long size = std::min(MoveChunk, tail - moved);
        const long offset = to > from ? end - moved - size : from + moved;
        chunk.resize(size);
        seek(offset);
        if (m_file.read(chunk.data(), size) != size)
            return;
        seek(offset + to - from);
        if (m_file.write(chunk.constData(), size) != size)
            return;
        moved += size;
    }
    if (to < from)
        truncate(end - (from - to));
}
