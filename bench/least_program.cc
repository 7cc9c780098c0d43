// The least a process that loads drawdown's libraries costs: libpng, zlib
// and the maths library mapped and linked at start as drawdown's are, and
// nothing run. Its time beside /bin/true's is the floor under
// BM_HeadlessProcess's.
#include <png.h>

int main() { return png_access_version_number() > 0 ? 0 : 1; }
