// Writes the binary fixture that the resource test module embeds: 600 bytes counting 0..255 over
// and over, so that every byte value (zero included) must survive the embedding.
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeResourceFixture OUTPUT\n");
        return 2;
    }
    FILE* file = std::fopen(argv[1], "wb");
    if (!file) return 1;
    for (int i = 0; i < 600; ++i) std::fputc(i % 256, file);
    return std::fclose(file) == 0 ? 0 : 1;
}
