// A program that only carries a version resource: tests register it as a media player.
int main() { return 0; }
