// libFuzzer target for the MS-NRBF reader: any bytes must give a graph or an error, and a
// graph the writer accepts must read back and write out to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf.h"

namespace nrbf = engine::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nrbf::ReadResult r = nrbf::read(std::span(data, size));
  if (!r.ok()) return 0;

  // The typed member reads of the save files.
  for (const char* cls : {"PlayerData", "RouletteData", "C"}) {
    nrbf::ClassReader c(r.root, cls);
    c.int32("winvalue");
    c.string("iddetails");
    c.int32_array("funtarget_previous", 10);
    c.int32_list("Straightstore", 256);
    c.string_list("Splitstore", 256);
  }

  const nrbf::WriteResult w = nrbf::write(r.root);
  if (!w.ok()) return 0;
  const nrbf::ReadResult again = nrbf::read(w.bytes);
  if (!again.ok()) __builtin_trap();
  if (nrbf::write(again.root).bytes != w.bytes) __builtin_trap();
  return 0;
}
