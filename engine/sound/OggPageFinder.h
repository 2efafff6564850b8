#ifndef OGGPAGEFINDER_H
#define OGGPAGEFINDER_H

#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Finds the whole Ogg pages with a right checksum in bytes that arrive
// piece by piece, skipping whatever lies between them, in a time that
// grows with the bytes only. The page reader of the Ogg library checks
// each place that starts like a page by running the checksum over the page
// it announces, up to 64 KB: a file that starts a page every few bytes and
// announces full-size pages makes it run some 16,000 checksum bytes per
// file byte (1 MB: 4 s). Here a checksum of any stretch comes from two
// running checksums of the bytes so far, in a constant time, and a page's
// length from running sums of the bytes: a false start costs the same
// whatever it announces.
namespace snd {

class OggPageFinder {
public:
  // Takes the page; false stops the search (and feed answers false).
  typedef std::function<bool(ogg_page &)> PageTaker;

  // Adds bytes and hands every page completed by them to take, in order.
  bool feed(const uint8_t *bytes, size_t size, const PageTaker &take);
  // No more bytes come: a page announced past the end is no page, and the
  // search goes on after its start.
  bool finish(const PageTaker &take);

private:
  bool scan(const PageTaker &take);
  // Running checksums and byte sums up to _bytes[end].
  void runTo(size_t end);

  std::vector<uint8_t> _bytes;      // from the first byte not yet passed
  std::vector<uint32_t> _running;   // _running[k]: checksum of _bytes[0, k), as far as needed
  std::vector<uint32_t> _sums;      // _sums[k]: sum of _bytes[0, k), for a page's segment lengths
  size_t _cursor = 0;               // where the search goes on
  bool _atEnd = false;
};

} // namespace snd

#endif
