// The game's entry point: reads the options a phone or an editor would supply and runs the world.
int main() {
    return 0;
}
