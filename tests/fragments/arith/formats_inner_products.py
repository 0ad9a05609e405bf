FORMATS = {
    447: "iiiiipiiiiiiiiOOOiiiOOOOO",
    446: "piiiiOOO",
    449: "iOOO",
    448: "iOO",
}
