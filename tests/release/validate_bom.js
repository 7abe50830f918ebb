// Validates CycloneDX JSON documents with @cyclonedx/cyclonedx-library's strict validator,
// against the schema it bundles for each document's specVersion.
//   node validate_bom.js PACKAGES_FOLDER FILE...
// PACKAGES_FOLDER is where npm installed tools/node (build/node). Prints "valid FILE",
// or "invalid FILE" and each fault as JSON; exits with 1 if any document is invalid.
'use strict';
const fs = require('fs');
const path = require('path');
const { createRequire } = require('module');

async function main([packages, ...files]) {
    const cyclonedx = createRequire(path.resolve(packages, 'package.json'))('@cyclonedx/cyclonedx-library');
    const versions = Object.values(cyclonedx.Spec.Version);
    let invalid = 0;
    for (const file of files) {
        const text = fs.readFileSync(file, 'utf8');
        const version = JSON.parse(text).specVersion;
        if (!versions.includes(version)) {
            console.log(`invalid ${file}`);
            console.log(`  specVersion ${JSON.stringify(version)} is not one of ${versions.join(', ')}`);
            invalid++;
            continue;
        }
        const faults = await new cyclonedx.Validation.JsonStrictValidator(version).validate(text);
        if (faults === null) {
            console.log(`valid ${file}`);
        } else {
            console.log(`invalid ${file}`);
            for (const fault of faults) console.log('  ' + JSON.stringify(fault));
            invalid++;
        }
    }
    return invalid ? 1 : 0;
}

main(process.argv.slice(2)).then(status => process.exit(status), error => {
    console.error(`validate_bom: ${error.message}`);
    process.exit(2);
});
