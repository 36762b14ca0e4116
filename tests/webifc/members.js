// Reads IFC files with the independent reader and prints, as JSON, the
// beams, columns and plates (their subtypes included) of each that have a
// GlobalId and whose shape is an extruded section: GlobalId, kind, extrusion
// depth in millimetres and, when the reader makes a mesh of the member, its
// volume (mm3) and centroid (mm, the file's Z up). The IFC import is checked
// against these lists. Each file's list is a line of output that starts with
// "MEMBERS ", in the order the files are given (the reader may print its own
// complaints on other lines); a file the reader cannot read prints
// "MEMBERS null" and its reason, and the run exits with 1 after the others.
// Node starts once for all the files; each file has a reader of its own (a
// reader that has read a file of looping placements reads later files
// wrongly). Only the lines a member's shape needs are followed, one
// reference at a time.
//   node members.js FILE.ifc...
'use strict';
const fs = require('fs');
const WebIFC = require('web-ifc');

const KINDS = [
  [WebIFC.IFCBEAM, 'metalStruct'], [WebIFC.IFCBEAMSTANDARDCASE, 'metalStruct'],
  [WebIFC.IFCCOLUMN, 'metalStruct'], [WebIFC.IFCCOLUMNSTANDARDCASE, 'metalStruct'],
  [WebIFC.IFCPLATE, 'plate'], [WebIFC.IFCPLATESTANDARDCASE, 'plate'],
];
const PREFIX = {EXA: 1e18, PETA: 1e15, TERA: 1e12, GIGA: 1e9, MEGA: 1e6, KILO: 1e3, HECTO: 1e2, DECA: 1e1,
  DECI: 1e-1, CENTI: 1e-2, MILLI: 1e-3, MICRO: 1e-6, NANO: 1e-9, PICO: 1e-12, FEMTO: 1e-15, ATTO: 1e-18};

function value(v) { return v && typeof v === 'object' && 'value' in v ? v.value : v; }

// Millimetres per length unit: the project's SI length unit; millimetres
// when the file states none.
function millimetresPerUnit(api, model) {
  const projects = api.GetLineIDsWithType(model, WebIFC.IFCPROJECT);
  if (projects.size() === 0) return 1;
  const project = api.GetLine(model, projects.get(0), false);
  const assignment = follow(api, model, project.UnitsInContext);
  for (const ref of (assignment && assignment.Units) || []) {
    const unit = follow(api, model, ref);
    if (!unit || value(unit.UnitType) !== 'LENGTHUNIT' || unit.type !== WebIFC.IFCSIUNIT) continue;
    const prefix = unit.Prefix ? PREFIX[value(unit.Prefix)] : 1;
    return (prefix || 1) * 1000;
  }
  return 1;
}

// The line a reference names (null for none).
function follow(api, model, ref) {
  return ref && typeof ref === 'object' && ref.value !== undefined ? api.GetLine(model, ref.value, false) : null;
}

function extrusionOf(api, model, itemRef) {
  const item = follow(api, model, itemRef);
  if (!item) return null;
  if (item.type === WebIFC.IFCEXTRUDEDAREASOLID) return item;
  if (item.type !== WebIFC.IFCMAPPEDITEM) return null;
  const map = follow(api, model, item.MappingSource);
  const mapped = map ? follow(api, model, map.MappedRepresentation) : null;
  const inner = mapped && mapped.Items ? follow(api, model, mapped.Items[0]) : null;
  return inner && inner.type === WebIFC.IFCEXTRUDEDAREASOLID ? inner : null;
}

// Volume and centroid of a member's meshes, in the reader's metres with Y
// up, summed over the tetrahedra each triangle makes with the origin.
function measure(api, model, expressID) {
  let volume = 0;
  const sum = [0, 0, 0];
  const mesh = api.GetFlatMesh(model, expressID);
  for (let g = 0; g < mesh.geometries.size(); ++g) {
    const placed = mesh.geometries.get(g);
    const geometry = api.GetGeometry(model, placed.geometryExpressID);
    const vertices = api.GetVertexArray(geometry.GetVertexData(), geometry.GetVertexDataSize());
    const indices = api.GetIndexArray(geometry.GetIndexData(), geometry.GetIndexDataSize());
    const m = placed.flatTransformation;
    const at = (i) => {
      const x = vertices[6 * i], y = vertices[6 * i + 1], z = vertices[6 * i + 2];
      return [m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
              m[2] * x + m[6] * y + m[10] * z + m[14]];
    };
    for (let t = 0; t + 2 < indices.length; t += 3) {
      const a = at(indices[t]), b = at(indices[t + 1]), c = at(indices[t + 2]);
      const v = (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
      volume += v;
      for (let k = 0; k < 3; ++k) sum[k] += v * (a[k] + b[k] + c[k]) / 4;
    }
    geometry.delete();
  }
  if (!(Math.abs(volume) > 0)) return null;
  // Metres with Y up to millimetres with Z up.
  const centre = sum.map((s) => s / volume);
  return {volume: Math.abs(volume) * 1e9, centroid: [centre[0] * 1000, -centre[2] * 1000, centre[1] * 1000]};
}

// The members of one file, as listed above.
function membersOf(api, path) {
  const model = api.OpenModel(new Uint8Array(fs.readFileSync(path)));
  const scale = millimetresPerUnit(api, model);
  const members = [];
  for (const [type, kind] of KINDS) {
    const ids = api.GetLineIDsWithType(model, type);
    for (let i = 0; i < ids.size(); ++i) {
      const product = api.GetLine(model, ids.get(i), false);
      const guid = value(product.GlobalId);
      const shape = follow(api, model, product.Representation);
      let solid = null;
      for (const ref of (shape && shape.Representations) || []) {
        const representation = follow(api, model, ref);
        solid = representation && representation.Items ? extrusionOf(api, model, representation.Items[0]) : null;
        if (solid) break;
      }
      if (!guid || !solid || value(solid.Depth) === undefined) continue;
      const member = {guid, kind, depth: value(solid.Depth) * scale};
      try {
        Object.assign(member, measure(api, model, ids.get(i)) || {});
      } catch (error) {
        // No mesh of this member: it is compared by its depth alone.
      }
      members.push(member);
    }
  }
  api.CloseModel(model);
  return members;
}

async function main() {
  let failed = false;
  for (const path of process.argv.slice(2)) {
    let members = null;
    try {
      const api = new WebIFC.IfcAPI();
      await api.Init();
      members = membersOf(api, path);
    } catch (error) {
      failed = true;
      process.stderr.write(path + ': ' + String(error && error.stack || error) + '\n');
    }
    process.stdout.write('MEMBERS ' + JSON.stringify(members) + '\n');
  }
  if (failed) process.exitCode = 1;
}

main().catch((error) => { process.stderr.write(String(error && error.stack || error) + '\n'); process.exit(1); });
