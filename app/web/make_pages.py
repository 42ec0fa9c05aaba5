"""Writes the browser pages from the shell page.

  make_pages.py index SHELL OUT
      the page beside its files: the content package's loader, then the program
  make_pages.py playable SHELL OUT CONTENT_JS CONTENT_DATA PROGRAM_JS PROGRAM_WASM
      one self-contained page: the four files gzipped and in base64 inside it, unpacked
      by the browser's own DecompressionStream and handed to the program as its WebAssembly
      binary and its content package, so the page asks the network for nothing
"""
import base64
import gzip
import sys

SLOT = "{{{ SCRIPT }}}"


def write_page(shell_path, out_path, script):
    with open(shell_path, encoding="utf-8") as f:
        shell = f.read()
    if SLOT not in shell:
        sys.exit(f"make_pages: {shell_path} has no {SLOT}")
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(shell.replace(SLOT, script))


def packed(path):
    with open(path, "rb") as f:
        return base64.b64encode(gzip.compress(f.read(), 9, mtime=0)).decode("ascii")


PLAYABLE_LOADER = """<script>
Module.playable = true;
(function () {
  var parts = %s;
  function unpack(text) {
    var binary = atob(text), bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }
  Promise.all([unpack(parts.data), unpack(parts.loader), unpack(parts.program), unpack(parts.wasm)]).then(function (got) {
    var data = got[0];
    Module.getPreloadedPackage = function () { return data; };
    Module.wasmBinary = new Uint8Array(got[3]);
    var text = new TextDecoder();
    (0, eval)(text.decode(got[1]) + '\\n' + text.decode(got[2]));
  });
})();
</script>"""


def main(argv):
    kind, shell, out = argv[1], argv[2], argv[3]
    if kind == "index":
        write_page(shell, out, '<script src="paperroute-content.js"></script>\n<script async src="paperroute.js"></script>')
    elif kind == "playable":
        loader, data, program, wasm = argv[4:8]
        parts = ",\n    ".join(
            f'{name}: "{packed(path)}"' for name, path in
            [("data", data), ("loader", loader), ("program", program), ("wasm", wasm)])
        write_page(shell, out, PLAYABLE_LOADER % ("{\n    " + parts + "\n  }"))
    else:
        sys.exit(f"make_pages: unknown page '{kind}'")


if __name__ == "__main__":
    main(sys.argv)
