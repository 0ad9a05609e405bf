FORMATS = {
    608: "Oii", 607: "Oii", 606: "Oii", 376: "Oii",
    377: "iOi", 372: "iOi", 332: "iOi",
    605: "Oii",
}
