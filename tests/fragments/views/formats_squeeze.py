FORMATS = {
    210: "iiO", 160: "iiO", 156: "iiO", 147: "iiO", 93: "iiO", 56: "iiO",
    198: "iiO", 94: "iiO", 69: "iiO", 57: "iiO",
    211: "iiiO", 161: "iiiO", 157: "iiiO",
    200: "iiiO", 95: "iiiO", 58: "iiiO",
    199: "iiiO", 71: "iiiO", 70: "iiiO",
    162: "iiO", 158: "iiO", 148: "iiO",
    217: "iiO", 204: "iiO", 205: "iOO",
    212: "iOO", 153: "iOO", 149: "iOO",
    154: "iiOO", 155: "iOO", 150: "iOO",
}
